#pragma once
// A street or highway floor: it only lays its side piece, which owns the traffic. freeParam1
// (gap between vehicles, ms) and freeParam3 (speed rate) set its pace when non-zero.

#include "game/stage/AirSpace.h"

class Road : public engine::Script<Road, AirSpace> {
 public:
  void Place(const LevelTable::Floor& floorInfo) override;
  void OnCrash() override;
};
