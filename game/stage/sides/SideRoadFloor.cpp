// The floor-facing entries of the side roads.
#include "game/stage/sides/SideRoad.h"

#include "engine/render/MeshRenderer.h"

#include "engine/core/Random.h"
#include "game/geometry/ground/GroundManager.h"
#include "game/stage/BaseFloor.h"

void SideRoad::Activate(BaseFloor* floor, Interval spawnInterval) {
  if (!floor) return;
  ActivateFor(floor, floor->RoadLength(), floor->RoadWidth(), floor->SlopeAngle(), std::move(spawnInterval));
}

// The interval passed in is ignored; the callback given to the base draws a new value between 1
// and 4 each time it is called.
void Highway::Activate(BaseFloor* floor, Interval /*spawnInterval*/) {
  if (!floor) return;
  SideRoad::Activate(floor, [] { return engine::Random::Range(1.0f, 4.0f); });
  // Set after the base call, so this draw is the one that stands.
  speedRate = engine::Random::Range(2.0f, 2.5f);
  GroundManager::Instance()->PutGround(floor, floor->EndPos(), SideType::MapObjGround, false);
}
