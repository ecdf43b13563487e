// The floor-facing entry of the ground manager.
#include "game/geometry/ground/GroundManager.h"
#include "game/stage/BaseFloor.h"

// Forwards to the map-object overload with the road width read from the floor; a null floor lays
// nothing and yields null.
BaseSide* GroundManager::PutGround(BaseFloor* baseFloor, const engine::Vector3& startPos, SideType sideType,
                                   bool putTrafficSignal) {
  if (!baseFloor) return nullptr;
  return PutGround(baseFloor, baseFloor->RoadWidth(), startPos, sideType, putTrafficSignal);
}
