#pragma once
// One floor of the road: a strip the player crosses, linked to its neighbours, placed against the
// end of the previous floor (slope, step, corner), with lanes for cross traffic.

#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Routine.h"
#include "game/stage/LevelTable.h"
#include "game/stage/MapObject.h"

class FloorGimmick;

class BaseFloor : public engine::Script<BaseFloor, Korvane::MapObject> {
 public:
  /// Sets the links, sizes and record without placing anything.
  void SetParameter(BaseFloor* prevFloor, const LevelTable::Floor& floorInfo, float roadLength, float roadWidth);

  virtual void Init(BaseFloor* prevFloor, const LevelTable::Floor& floorInfo, float roadLength, float roadWidth,
                    int floorNum, int totalFloorNum);
  virtual void Place(const LevelTable::Floor& floorInfo);
  virtual void SetNextFloor(BaseFloor* nextFloor) { NextFloor = nextFloor; }
  /// The direction the player should face, turning toward this floor's forward.
  virtual engine::Vector3 UpdateForward(float interval, const engine::Transform* playerTrans);
  /// True once the player moves away from the next floor's far-edge point and is past its near edge.
  virtual bool IsReached(const engine::Transform* playerTrans);
  /// The way a car arriving from the previous floor should head while it crosses onto this one.
  virtual engine::Vector3 ApproachForward() const { return Forward(); }
  virtual void Passed() { IsPassed = true; }
  virtual void Reached(const engine::Transform* /*playerTrans*/) {}
  virtual void OnCrash() {}
  /// The traffic on this floor (trains excluded).
  virtual std::vector<Korvane::MapObject*> GetObstaclesOnRoad();
  /// Lane entry point at the right or left end; shifted to the near (right) or far (left) half.
  virtual engine::Vector3 GetMaxPos(bool isRight, bool isShift);
  virtual void SpawnObstacle(Korvane::SpawnerType type, const engine::Vector3& spawnPos, bool isRightLane,
                             float distance, float speedRate);
  void SpawnObstacle(Korvane::SpawnerType type, const engine::Vector3& spawnPos, bool isRightLane, float speedRate) {
    SpawnObstacle(type, spawnPos, isRightLane, roadLength, speedRate);
  }
  virtual void UpdateCenterColor() {}
  /// Curved player road in the wedge between the previous floor and this turned one.
  virtual void PutFiller(bool isClockwise);
  void OnDeactivate() override;

  /// Waits three frames, then sends every obstacle in the turned box around the floor back.
  engine::Routine DoClearObstacle(float width, float rotateAngle);

  float RoadLength() const { return roadLength; }
  float RoadWidth() const { return roadWidth; }
  int SlopeAngle() const { return slopeAngle; }
  int HorizontalAngle() const { return horizontalAngle; }
  const LevelTable::Floor& MyFloorInfo() const { return myFloorInfo; }
  int FloorId() const { return floorId; }
  int TotalFloorId() const { return totalFloorId; }
  const engine::Vector3& EndPos() const { return endPos_; }
  /// The corner filler laid for this floor, if any.
  Korvane::MapObject* Filler() const { return filler_.get(); }

  BaseFloor* PrevFloor = nullptr;
  BaseFloor* NextFloor = nullptr;
  bool IsPassed = false;

  void Reflect(engine::FieldVisitor& v) override;

  /// The record's gimmick, when one is registered under its path (side pieces tell it of the
  /// vehicles they put on the floor).
  FloorGimmick* Gimmick() const;

 protected:

  float roadLength = 40.0f;
  float roadWidth = 3.0f;
  int slopeAngle = 0;
  int horizontalAngle = 0;
  LevelTable::Floor myFloorInfo;
  int floorId = 0;
  int totalFloorId = 0;
  float prevDiff = 99999.0f;
  engine::Vector3 endPos_{0.0f};

 private:
  engine::Ref<Korvane::MapObject> filler_;
};
