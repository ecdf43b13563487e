/*
 * Lays a floor whose ground strip is sunk CHASM_DEPTH below its end position, and gives its centre
 * and deep parts the environment's shared materials. Place takes the strip and OnDeactivate
 * switches it off again, so the two must stay paired through mySide.
 */
#include "game/stage/water/Cliff.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/geometry/ground/GroundManager.h"
#include "game/presentation/EnvironmentManager.h"

void Cliff::Place(const LevelTable::Floor& floorInfo) {
  UpdateCenterColor();
  BaseFloor::Place(floorInfo);
  // At the road's height the strip would close the gap: it is the chasm's floor instead.
  mySide = GroundManager::Instance()->PutGround(this, EndPos() - engine::V3::up * CHASM_DEPTH, SideType::Ground, false);
}

void Cliff::UpdateCenterColor() {
  auto* env = EnvironmentManager::Instance();
  if (!env) return;
  if (engine::MeshRenderer* r = centerFloor.get(); r && env->PlayerRoadMat())
    r->setSharedMaterial(env->PlayerRoadMat());
  // Each material is optional: without it the renderers keep what they had.
  if (!env->DeepGroundMat()) return;
  for (auto& part : deepTerrian)
    if (engine::MeshRenderer* r = part.get()) r->setSharedMaterial(env->DeepGroundMat());
}

void Cliff::OnDeactivate() {
  BaseFloor::OnDeactivate();
  if (BaseSide* side = mySide.get()) side->Deactivate();
  mySide = nullptr;
}

void Cliff::Reflect(engine::FieldVisitor& v) {
  BaseFloor::Reflect(v);
  v.Field("centerFloor", centerFloor);
  v.Field("deepTerrian", deepTerrian);
}

CROSSWAY_REGISTER_COMPONENT(Cliff);
