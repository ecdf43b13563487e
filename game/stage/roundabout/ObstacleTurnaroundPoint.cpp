/*
 * Moves vehicles between straight driving and a way-point path, with the vehicle's kinematic flag
 * as the state: true off the circle, false while on the path.
 */
#include "game/stage/roundabout/ObstacleTurnaroundPoint.h"

#include "engine/physics/Collider.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/stage/MapModel.h"
#include "game/traffic/Obstacle.h"

void ObstacleTurnaroundPoint::Awake() {
  if (auto* c = GetComponent<engine::Collider>()) c->setIsTrigger(true);
}

void ObstacleTurnaroundPoint::OnTriggerEnter(engine::Collider* other) {
  if (!other || !other->gameObject()->CompareTag("Obstacle")) return;
  auto* model = other->gameObject()->GetComponentInParent<Korvane::MapModel>();
  auto* vehicle = model ? dynamic_cast<Obstacle*>(model->MapObj()) : nullptr;
  // A crashed vehicle is left as it is, so a wreck sliding into a switch is not steered again.
  if (!vehicle || vehicle->IsCrash()) return;
  if (isStart) {
    // Once on the circle a vehicle keeps its path, wherever the circle passes this switch again.
    if (!vehicle->IsKinematic() || wayPoints.empty()) return;
    // The path goes in before the flag changes, so the mover has its points when the vehicle
    // starts to follow them.
    vehicle->GetWayPointMover().Init(wayPoints);
    vehicle->setIsKinematic(false);
  } else {
    vehicle->setIsKinematic(true);
  }
}

void ObstacleTurnaroundPoint::Reflect(engine::FieldVisitor& v) { v.Field("isStart", isStart); }

CROSSWAY_REGISTER_COMPONENT(ObstacleTurnaroundPoint);
