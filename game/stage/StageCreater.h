#pragma once
// Turns a level table into the chain of floors: plain lead-in floors, the level's floors, the
// goal and a run of plain floors after it; removes the floors left behind the player.

#include <memory>

#include "engine/scene/Routine.h"
#include "engine/scene/Script.h"
#include "game/geometry/MeshInfo.h"
#include "game/stage/BaseFloor.h"
#include "game/stage/LevelTable.h"
#include "game/stage/SpawnerType.h"

class FloorPlayer;

class StageCreater : public engine::Script<StageCreater> {
 public:
  static constexpr int MAX_FLOOR_COUNT = 100;
  static constexpr int LEAD_IN_FLOOR_COUNT = 6;
  static constexpr int AFTER_GOAL_FLOOR_ID = -10;

  void Awake() override;
  void OnDestroy() override;

  /// A repeated call with the table being built does nothing.
  void CreateStage(std::shared_ptr<LevelTable> targetTable);
  /// Builds the next record when some are left; the goal and the floors after it follow the last.
  void CreateNextFloor();
  bool IsCreatedAllFloor() const { return !currentTable || currentIndex >= currentTable->MaxFloorCount(); }

  /// Removes floors behind the floor numbered nowTotalFloorId, keeping afterRemoveFloorCount.
  void ThroughFloor(int nowTotalFloorId);
  void ActivateRemoveFloor();
  void DeactivateRemoveFloor();
  bool IsRemoving() const { return static_cast<bool>(removeCor.handle); }

  /// The pool kind built for a line type; unknown values give Null.
  static Korvane::SpawnerType GetSpawnerType(LineType lineType);
  /// A section at position facing world forward, width wide along world x.
  static MeshInfo GetMeshInfo(const engine::Vector3& position, float width);

  const std::shared_ptr<LevelTable>& CurrentTable() const { return currentTable; }
  int CurrentIndex() const { return currentIndex; }
  int TotalSpawnFloorCount() const { return totalSpawnFloorCount; }
  float RoadWidth() const { return roadWidth; }
  BaseFloor* PrevSpawnFloor() const { return prevSpawnFloor.get(); }
  BaseFloor* CurrentEndFloor() const { return currentEndFloor.get(); }
  BaseFloor* GoalFloor() const { return goal_.get(); }
  float GoalPos() const { return goalPos; }

  void Reflect(engine::FieldVisitor& v) override;

 protected:
  float roadWidth = 3.0f;
  float roadLegnth = 40.0f;
  int afterRemoveFloorCount = 6;
  int afterGoalFloorCount = 30;
  std::shared_ptr<LevelTable> currentTable;
  engine::Ref<BaseFloor> prevSpawnFloor;
  engine::Ref<BaseFloor> currentEndFloor;
  int currentIndex = 0;
  int totalSpawnFloorCount = 0;
  struct OwnHandle {
    engine::RoutineHandle handle;
    OwnHandle() = default;
    OwnHandle(const OwnHandle&) {}
    OwnHandle& operator=(const OwnHandle&) { return *this; }
  } removeCor;
  float goalPos = 0.0f;

 private:
  void CreateFloor(const LevelTable::Floor& floorInfo, int floorNum);
  void CreateGoal();
  void CreateFloorAfterGoal();
  void StopRemoveFloor() { DeactivateRemoveFloor(); }
  engine::Routine RemoveFloorRoutine();

  FloorPlayer* playerProvider = nullptr;
  engine::RefBase playerObject_;
  engine::Ref<BaseFloor> goal_;
  int goalHandler_ = -1;
};
