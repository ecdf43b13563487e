#pragma once
// A level crossing: the floor only lays its railway, which owns the alarm and the trains.

#include "game/stage/AirSpace.h"

class TrainRoad : public engine::Script<TrainRoad, AirSpace> {
 public:
  void Place(const LevelTable::Floor& floorInfo) override;
  void OnCrash() override;
  virtual void SpawnTrain() {}

  bool IsCrash() const { return isCrash; }

 private:
  bool isCrash = false;
};
