#pragma once
// A lane the player's road bends into and out of: no traffic of its own, only the swerve.

#include "game/stage/billiards/BilliardsRoad.h"

class HorizontalRoad : public engine::Script<HorizontalRoad, BilliardsRoad> {
 public:
  void Place(const LevelTable::Floor& floorInfo) override;
  void PutFiller(const engine::Vector3& prevFloorPos, const engine::Vector3& prevFloorForward,
                 const engine::Vector3& forward, bool isClockwise) override;
};
