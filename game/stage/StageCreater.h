#pragma once
// Turns a level table into the chain of floors. For now it keeps the record bookkeeping the
// stage manager drives (which table, how many records are built, whether all are); placing the
// floors themselves joins it with the floor kinds.

#include <memory>

#include "engine/scene/Script.h"
#include "game/stage/LevelTable.h"
#include "game/stage/SpawnerType.h"

class StageCreater : public engine::Script<StageCreater> {
 public:
  static constexpr int MAX_FLOOR_COUNT = 100;

  /// A repeated call with the table being built does nothing.
  void CreateStage(std::shared_ptr<LevelTable> targetTable);
  /// Builds the next record when some are left.
  void CreateNextFloor();
  bool IsCreatedAllFloor() const { return !currentTable || currentIndex >= currentTable->MaxFloorCount(); }

  /// The pool kind built for a line type; unknown values give Null.
  static Korvane::SpawnerType GetSpawnerType(LineType lineType);

  const std::shared_ptr<LevelTable>& CurrentTable() const { return currentTable; }
  int CurrentIndex() const { return currentIndex; }
  float RoadWidth() const { return roadWidth; }

  void Reflect(engine::FieldVisitor& v) override;

 protected:
  float roadWidth = 3.0f;
  float roadLegnth = 40.0f;
  int afterRemoveFloorCount = 6;
  int afterGoalFloorCount = 30;
  std::shared_ptr<LevelTable> currentTable;
  int currentIndex = 0;
  int totalSpawnFloorCount = 0;
};
