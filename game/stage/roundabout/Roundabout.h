#pragma once
// A traffic circle on the player's road: the car leaves the road at the near side, follows half
// the circle round the island on a way-point path and rejoins the road on the far side, while a
// generator sends vehicles in on one road, round part of the circle and out on another.

#include <vector>

#include "game/stage/billiards/BilliardsRoad.h"
#include "game/stage/roundabout/ObstacleTurnaroundPoint.h"

class ObstacleSpawner;
namespace Korvane {
class FanMaker;
class MeshMaker;
}  // namespace Korvane

class Roundabout : public engine::Script<Roundabout, BilliardsRoad> {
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

  float Radius() const { return radius; }
  int StartAngle() const { return startAngle; }
  int EndAngle() const { return endAngle; }
  float SpeedRate() const { return speedRate; }
  engine::Vector3 Centre() const;
  /// The player's path round the circle.
  const std::vector<engine::Vector3>& WayPoints() const { return wayPoints; }
  ObstacleSpawner* Generator() const;
  ObstacleTurnaroundPoint* EntrySwitch() const { return startObstacleTurnaroundPoint.get(); }
  ObstacleTurnaroundPoint* ExitSwitch() const { return endObstacleTurnaroundPoint.get(); }

  void Reflect(engine::FieldVisitor& v) override;

 private:
  void BuildCircle();
  float radius = 25.0f;
  float sideRoadLength = 7.0f;
  int startAngle = 0;
  int endAngle = 0;
  engine::Ref<engine::Transform> startObstacleRoad;
  engine::Ref<engine::Transform> endObstacleRoad;
  engine::Ref<engine::Transform> startPlayerRoad;
  engine::Ref<engine::Transform> endPlayerRoad;
  engine::Ref<engine::Transform> roundPart;
  engine::Ref<ObstacleTurnaroundPoint> startObstacleTurnaroundPoint;
  engine::Ref<ObstacleTurnaroundPoint> endObstacleTurnaroundPoint;
  std::vector<engine::Vector3> wayPoints;
  engine::Ref<ObstacleSpawner> obstacleSpawner;
  engine::Ref<engine::Transform> obstaclePosTrans;
  engine::Ref<Korvane::MeshMaker> ringMaker;
  engine::Ref<Korvane::FanMaker> islandMaker;
  engine::Ref<engine::Transform> islandTree;
  float speedRate = 1.0f;
  bool circleBuilt = false;
  // The authored angles: every placement adds the record's to these, not to the last placement's.
  int baseStartAngle = 0;
  int baseEndAngle = 0;
};
