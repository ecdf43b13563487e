#pragma once
// A lane with cars: vehicles come up the lane from behind the player at the record's speed rate.
// The fixed bridge is the same lane on a deck.

#include "game/stage/billiards/BilliardsRoad.h"

class BilliardsCarRoad : public engine::Script<BilliardsCarRoad, BilliardsRoad> {
 public:
  void Awake() override;
  void OnActivate() override;
  void OnDeactivate() override;
  void Place(const LevelTable::Floor& floorInfo) override;

  float SpeedRate() const { return speedRate; }
  int CurrentLevel() const { return currentLevel; }

 protected:
  /// Starts the traffic once the record's rate is known; a rate of 0 or less leaves the lane empty.
  virtual void StartTraffic(bool withFirstTraffic);
  void StopTraffic();
  void PutCar(const engine::Vector3& at);
  void LayTraffic() { LayStreet(speedRate > 0.0f); }
  engine::Routine SpawnRoutine();
  engine::Routine FirstTraffic();

  int currentLevel = 1;
  float speedRate = 1.0f;
  OwnHandle obstacleCor;
  OwnHandle firstCor;
};

class BaseBridge : public engine::Script<BaseBridge, BilliardsCarRoad> {
 public:
  void Place(const LevelTable::Floor& floorInfo) override;
  void Reflect(engine::FieldVisitor& v) override;

 private:
  // Railings run along the crossing only, so the car can turn on and off the deck.
  engine::Ref<engine::Transform> railLeft;
  engine::Ref<engine::Transform> railRight;
};
