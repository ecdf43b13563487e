/*
 * Lays a plain floor with its side strip and gives its surface the current road material. The side
 * belongs to the floor's active life: Place asks the ground manager for it, and OnDeactivate sends
 * it back.
 */
#include "game/stage/AirSpace.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/geometry/ground/GroundManager.h"
#include "game/presentation/EnvironmentManager.h"

void AirSpace::OnActivate() {
  BaseFloor::OnActivate();
  // A reused floor starts without a signal, so one must be requested after activation and before
  // Place, which passes the flag on.
  putTrafficSignal = false;
}

void AirSpace::OnDeactivate() {
  BaseFloor::OnDeactivate();
  if (BaseSide* side = mySide.get()) side->Deactivate();
  mySide = nullptr;
}

void AirSpace::Place(const LevelTable::Floor& floorInfo) {
  // Must come first: it sets the EndPos that the side is laid from.
  BaseFloor::Place(floorInfo);
  mySide = GroundManager::Instance()->PutGround(this, EndPos(), sideType, putTrafficSignal);
  UpdateCenterColor();
}

void AirSpace::UpdateCenterColor() {
  engine::MeshRenderer* r = centerFloor.get();
  if (!r) return;
  auto* env = EnvironmentManager::Instance();
  if (env && env->PlayerRoadMat()) r->setSharedMaterial(env->PlayerRoadMat());
}

void AirSpace::Reflect(engine::FieldVisitor& v) {
  BaseFloor::Reflect(v);
  v.Field("sideType", sideType);
  v.Field("putTrafficSignal", putTrafficSignal);
  v.Field("centerFloor", centerFloor);
}

CROSSWAY_REGISTER_COMPONENT(AirSpace);
