#pragma once
// A traffic circle raised on pillars above the road, laid as the side piece of a raised-circle
// floor: the car drives on underneath while a generator keeps vehicles going round overhead.

#include <vector>

#include "game/stage/LevelTable.h"
#include "game/stage/roundabout/RoundaboutCircle.h"
#include "game/stage/sides/BaseSide.h"

class BaseFloor;
namespace Korvane {
class MeshMaker;
}  // namespace Korvane

class HighRoundabout : public engine::Script<HighRoundabout, BaseSide>, public RoundaboutCircle {
 public:
  /// How high the circle's road runs above the floor.
  static constexpr float HEIGHT = 2.2f;

  void Awake() override;
  using Korvane::MapObject::Activate;
  void Activate(BaseFloor* floor, const LevelTable::Floor& floorInfo);
  void OnCrash() override;
  void OnDeactivate() override;

  /// The offset from the circle's centre of its point at `angle` degrees, `r` out.
  engine::Vector3 GetRoundPoint(float angle, float r) const;
  /// The path of GetWayPoints built on offsets, each shifted by diff.
  std::vector<engine::Vector3> GetWayPoints(const engine::Vector3& diff, const engine::Vector3& startPos, float from,
                                            float to, float radiusDiff) const;

  bool IsCrash() const { return isCrash; }

  void Reflect(engine::FieldVisitor& v) override;

 private:
  void BuildCircle();
  engine::Ref<engine::Transform> startObstacleTrans;
  engine::Ref<engine::Transform> endObstacleTrans;
  bool isCrash = false;
  engine::Ref<engine::Transform> pillerParent;
  engine::Ref<Korvane::MeshMaker> underMaker;
  engine::Ref<Korvane::MapObject> myFloor;
  engine::Ref<BaseSide> groundStrip;
};
