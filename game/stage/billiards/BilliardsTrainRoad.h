#pragma once
// A lane laid on a railway: the crossing alarm sends trains along the lane, from behind the
// player or toward it as the record says, until a crash on the lane.

#include "game/stage/billiards/BilliardsRoad.h"
#include "game/traffic/ITrainRoad.h"

class CrossingAlarm;

class BilliardsTrainRoad : public engine::Script<BilliardsTrainRoad, BilliardsRoad>, public ITrainRoad {
 public:
  void Awake() override;
  void OnActivate() override;
  void OnDeactivate() override;
  void Place(const LevelTable::Floor& floorInfo) override;
  void OnCrash() override;
  void SpawnTrain() override;

  CrossingAlarm* Alarm() const { return alarm; }
  /// Whether trains come up from behind the lane's start (else toward it from beyond its end).
  bool TrainsFromBehind() const { return trainsFromBehind; }
  float RunOn() const { return runOn; }

  void Reflect(engine::FieldVisitor& v) override;

 private:
  CrossingAlarm* alarm = nullptr;
  bool trainsFromBehind = true;
  /// How much further than the lane's reach a train drives, so that it leaves the view whole
  /// before it goes back to its pool (about a train's length).
  float runOn = 32.0f;
};
