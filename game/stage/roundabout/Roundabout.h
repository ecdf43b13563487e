#pragma once
// A traffic circle on the player's road: the car leaves the road at the near side, follows half
// the circle round the island on a way-point path and rejoins the road on the far side, while a
// generator sends vehicles in on one road, round part of the circle and out on another.

#include <vector>

#include "game/stage/billiards/BilliardsRoad.h"
#include "game/stage/roundabout/RoundaboutCircle.h"

namespace Korvane {
class FanMaker;
}  // namespace Korvane

class Roundabout : public engine::Script<Roundabout, BilliardsRoad>, public RoundaboutCircle {
 public:
  void Awake() override;
  void Place(const LevelTable::Floor& floorInfo) override;
  void Reached(const engine::Transform* playerTrans) override;
  void Passed() override;
  engine::Vector3 UpdateForward(float interval, const engine::Transform* playerTrans) override;
  void OnCrash() override;
  void OnDeactivate() override;
  void UpdateCenterColor() override;
  std::vector<Korvane::MapObject*> GetObstaclesOnRoad() override;
  void PutFiller(const engine::Vector3&, const engine::Vector3&, const engine::Vector3&, bool) override {}

  /// The path from startPos onto the circle at `from`, round it to `to` and out.
  std::vector<engine::Vector3> GetWayPoints(const engine::Vector3& startPos, float from, float to,
                                            float radiusDiff) const;
  /// The circle's point at `angle` degrees and `r` from its centre.
  engine::Vector3 GetRoundPoint(float angle, float r) const;

  float SpeedRate() const { return speedRate; }
  engine::Vector3 Centre() const;
  /// The player's path round the circle.
  const std::vector<engine::Vector3>& WayPoints() const { return wayPoints; }
  ObstacleTurnaroundPoint* ExitSwitch() const { return endObstacleTurnaroundPoint.get(); }

  void Reflect(engine::FieldVisitor& v) override;

 private:
  void BuildCircle();
  engine::Ref<engine::Transform> startObstacleRoad;
  engine::Ref<engine::Transform> endObstacleRoad;
  engine::Ref<engine::Transform> startPlayerRoad;
  engine::Ref<engine::Transform> endPlayerRoad;
  std::vector<engine::Vector3> wayPoints;
  engine::Ref<Korvane::FanMaker> islandMaker;
  engine::Ref<engine::Transform> islandTree;
};
