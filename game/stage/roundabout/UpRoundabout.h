#pragma once
// The raised-circle floor: a plain stretch of road whose side piece is a traffic circle on
// pillars above it.

#include "game/stage/AirSpace.h"

class UpRoundabout : public engine::Script<UpRoundabout, AirSpace> {
 public:
  void Place(const LevelTable::Floor& floorInfo) override;
  void OnCrash() override;
};
