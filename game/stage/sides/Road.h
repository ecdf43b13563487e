#pragma once
// A street or highway floor: it only lays its side piece, which owns the traffic.

#include "game/stage/AirSpace.h"

class Road : public engine::Script<Road, AirSpace> {
 public:
  void Place(const LevelTable::Floor& floorInfo) override;
  void OnCrash() override;
};
