#pragma once
// A lane between two traffic lanes: the car crosses the near one to reach the middle and drives
// on between vehicles coming up both sides.

#include "game/stage/billiards/BilliardsRoad.h"
#include "game/stage/billiards/LaneRoad.h"

class ThreeLineRoad : public engine::Script<ThreeLineRoad, BilliardsRoad> {
 public:
  void OnActivate() override;
  void OnDeactivate() override;
  void Place(const LevelTable::Floor& floorInfo) override;
  void MakeRoad() override;
  void PutFiller(const engine::Vector3& prevFloorPos, const engine::Vector3& prevFloorForward,
                 const engine::Vector3& forward, bool isClockwise) override;
  std::vector<Korvane::MapObject*> GetObstaclesOnRoad() override;

  float LineDiff() const { return lineDiff; }
  LaneRoad* LeftLane() const { return leftLaneRoad.get(); }
  LaneRoad* RightLane() const { return rightLaneRoad.get(); }

  void Reflect(engine::FieldVisitor& v) override;

 private:
  engine::Ref<LaneRoad> leftLaneRoad;
  engine::Ref<LaneRoad> rightLaneRoad;
  float lineDiff = 0.0f;
};
