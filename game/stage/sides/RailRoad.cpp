/*
 * Runs a railway piece through its life on a floor. Activate draws the side trains come from and
 * starts the alarm; SpawnTrain then works out the start point and travel distance and passes them
 * to SpawnObstacle, which takes the train from the spawner and sets it going. A crash stops the
 * alarm and blocks further trains until the next Activate.
 */
#include "game/stage/sides/RailRoad.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/presentation/EnvironmentManager.h"
#include "game/stage/BaseFloor.h"
#include "game/stage/FloorGimmick.h"
#include "game/stage/SpawnerManager.h"
#include "game/traffic/CrossingAlarm.h"

using engine::Vector3;

void RailRoad::Awake() {
  BaseSide::Awake();
  alarm = GetComponentInChildren<CrossingAlarm>(true);
}

void RailRoad::Activate(BaseFloor* floor) {
  myFloor = floor;
  MapObject::Activate();
  // Drawn once per activation, so successive trains come from the same side.
  isRight = engine::Random::value() < 0.5f;
  if (auto* env = EnvironmentManager::Instance(); env && bed && env->StoneMat()) bed->setSharedMaterial(env->StoneMat());
  if (alarm) alarm->Activate();
  isCrash = false;
}

void RailRoad::OnDeactivate() {
  if (alarm) alarm->Deactivate();
  BaseSide::OnDeactivate();
}

void RailRoad::OnCrash() {
  // Later crashes on the same piece change nothing.
  if (isCrash) return;
  isCrash = true;
  if (alarm) alarm->StopAlart();
}

Vector3 RailRoad::GetMaxPos(bool right, bool isShift) const {
  BaseFloor* floor = myFloor.get();
  // These sizes stand in when the floor reference is empty.
  const float length = floor ? floor->RoadLength() : 40.0f;
  const float width = floor ? floor->RoadWidth() : 3.0f;
  const int slope = floor ? floor->SlopeAngle() : 0;
  Vector3 p = MyWorldPos() + engine::V3::up * 0.02f + (right ? engine::V3::right : engine::V3::left) * (length / 2);
  // A quarter of the width off the middle: with width 3, the right end moves 0.75 back and the
  // left end 0.75 forward, along the floor's slope.
  if (isShift)
    p += engine::Quat::Euler(static_cast<float>(slope), 0, 0) * (right ? engine::V3::back : engine::V3::forward) *
         (width * 0.25f);
  return p;
}

void RailRoad::SpawnTrain() {
  BaseFloor* floor = myFloor.get();
  if (!floor || isCrash) return;
  const Vector3 p = GetMaxPos(isRight, false);
  // One road length beside the railway's middle.
  const float x = p.x + floor->RoadLength() * (isRight ? 0.5f : -0.5f);
  // With length 40 and the middle at x = 0, a train from the right starts at x = 40 and gets
  // distance 80, enough to end as far out on the other side.
  SpawnObstacle(Korvane::SpawnerType::Train, {x, p.y, p.z}, isRight, 2.0f * std::abs(x - MyWorldPos().x), 1.0f);
}

void RailRoad::SpawnObstacle(Korvane::SpawnerType type, const Vector3& spawnPos, bool isRightLane, float distance,
                             float speedRate) {
  engine::Transform* t = Korvane::SpawnerManager::Instance()->Spawn(type);
  if (!t) return;
  t->setPosition(spawnPos);
  // A train from the right is yawed -90 degrees to face left, one from the left +90.
  t->setEulerAngles({0.0f, isRightLane ? -90.0f : 90.0f, 0.0f});
  BaseFloor* floor = myFloor.get();
  if (auto* vehicle = t->GetComponent<FloorVehicle>()) vehicle->Init(floor, distance, speedRate);
  if (FloorGimmick* g = floor ? floor->Gimmick() : nullptr)
    if (auto* obj = t->GetComponent<Korvane::MapObject>()) g->OnSpawnObstacle(obj);
}

void RailRoad::Reflect(engine::FieldVisitor& v) {
  BaseSide::Reflect(v);
  v.Field("bed", bed);
}

CROSSWAY_REGISTER_COMPONENT(RailRoad);
