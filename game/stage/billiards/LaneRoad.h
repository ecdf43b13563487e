#pragma once
// One of the two traffic lanes beside a three-line lane: vehicles come up it from behind, on
// their own timetable, until one of them crashes.

#include "game/stage/BaseFloor.h"

class LaneRoad : public engine::Script<LaneRoad, BaseFloor> {
 public:
  void Awake() override;
  void OnActivate() override;
  void OnDeactivate() override;
  void OnCrash() override { isCrash = true; }

  void SetRoadLength(int length) { laneLength = length; }
  /// Clears what stands on the lane's line three frames on, sparing the lane's own vehicles.
  void RemoveObstacle(float angle);
  /// One and a half lane lengths behind the lane road's centre.
  engine::Vector3 GetMaxPos(bool isRight, bool isShift) override;

  int LaneLength() const { return laneLength; }
  bool IsCrash() const { return isCrash; }

 private:
  engine::Routine SpawnRoutine();
  engine::Routine FirstTraffic();
  engine::Routine ClearRoutine(float angle);
  void PutVehicle(const engine::Vector3& at);

  int laneLength = 20;
  bool isCrash = false;
  int currentLevel = 1;
  OwnHandle obstacleCor;
  OwnHandle firstCor;
};
