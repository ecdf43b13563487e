#pragma once
// A lane: the player's road turns off at an angle for a stretch and turns back again, steered by
// a turnaround point at each end. The base of the car, bridge, three-line and bending lanes and
// of the roundabout.

#include <vector>

#include "game/stage/AirSpace.h"
#include "game/stage/billiards/TurnaroundPoint.h"

class BilliardsRoad : public engine::Script<BilliardsRoad, AirSpace> {
 public:
  using BaseFloor::PutFiller;

  void OnDeactivate() override;
  void Place(const LevelTable::Floor& floorInfo) override;
  void SetNextFloor(BaseFloor* nextFloor) override;
  engine::Vector3 UpdateForward(float interval, const engine::Transform* playerTrans) override;
  bool IsReached(const engine::Transform* playerTrans) override;
  /// The car keeps straight on until the start point turns it onto the lane.
  engine::Vector3 ApproachForward() const override { return PrevForward(); }
  void Passed() override;
  void Reached(const engine::Transform* playerTrans) override;
  /// One lane length behind the start point, on the lane's axis.
  engine::Vector3 GetMaxPos(bool isRight, bool isShift) override;
  void SpawnObstacle(Korvane::SpawnerType type, const engine::Vector3& spawnPos, bool isRightLane, float distance,
                     float speedRate) override;
  void OnCrash() override { isCrash = true; }
  std::vector<Korvane::MapObject*> GetObstaclesOnRoad() override;

  /// Moves the lane off the plain spot onto its angle and lays its points, strips and fillers.
  virtual void MakeRoad();
  /// The painted curve from the road before (or after) into the lane.
  virtual void PutFiller(const engine::Vector3& prevFloorPos, const engine::Vector3& prevFloorForward,
                         const engine::Vector3& forward, bool isClockwise);
  /// Grass strips along the lane up to just past endPos.
  virtual void PutSideFloor(const engine::Vector3& forward, const engine::Vector3& endPos);

  int DirectAngle() const { return directAngle; }
  int LaneLength() const { return laneLength; }
  bool IsRightStraight() const { return isRightStraight; }
  bool IsCrash() const { return isCrash; }
  TurnaroundPoint* StartPoint() const { return startTurnaroundPoint.get(); }
  TurnaroundPoint* EndPoint() const { return endTurnaroundPoint.get(); }
  /// The generated pieces this floor holds.
  const std::vector<engine::Ref<Korvane::MapObject>>& MeshMakers() const { return meshMakerList; }

  void Reflect(engine::FieldVisitor& v) override;

 protected:
  /// The previous floor's forward, world forward for the first floor.
  engine::Vector3 PrevForward() const;
  /// A strip builder from its pool, placed at pos and kept in meshMakerList.
  template <class T>
  T* TakeMaker(Korvane::SpawnerType type, const engine::Vector3& pos);
  /// The traffic in the box round the lane, `extraDepth` deeper than the lane's own reach.
  std::vector<Korvane::MapObject*> ObstaclesOnLane(float extraDepth);
  /// As the common clearing routine, sparing the lane's own vehicles.
  engine::Routine ClearLane(float width, float rotateAngle);
  void PutStrip(const engine::Vector3& at, SideType type);
  /// Sets the floor at `pos`, the lane's middle, on its heading, with the car leaving it at
  /// `endPos`; puts the turnaround points at its ends, lays its street, strips (the first of
  /// `firstStrip`) and clears the lane of traffic.
  void LayLane(const engine::Vector3& pos, const engine::Vector3& endPos, SideType firstStrip);
  /// Lays the street (and its markings) along the lane from `from` to `to`, in lane lengths'
  /// local units ahead of the floor's centre.
  void FitStreet(float from, float to);
  /// With traffic the street runs from a tunnel behind the lane, where the cars come out, to a
  /// tunnel past its end, where they go in, clear of the road beyond; without, the tunnels go.
  void LayStreet(bool withTraffic, float clearance = 4.5f);

  int directAngle = 30;
  int laneLength = 20;
  engine::Ref<TurnaroundPoint> startTurnaroundPoint;
  engine::Ref<TurnaroundPoint> endTurnaroundPoint;
  bool isRightStraight = true;
  bool isCrash = false;
  std::vector<engine::Ref<Korvane::MapObject>> meshMakerList;
  std::vector<engine::Ref<BaseSide>> sideStrips;
  /// The street's markings, laid out over the street's authored length.
  engine::Ref<engine::Transform> streetMarks;
  float streetLength = 110.0f;
  engine::Ref<engine::Transform> tunnelIn;
  engine::Ref<engine::Transform> tunnelOut;
};
