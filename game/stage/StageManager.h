#pragma once
// Picks the level table for the current level and hands it to the stage creator; tracks how far
// through the level the player is.

#include <memory>
#include <optional>
#include <span>

#include "engine/scene/Object.h"
#include "game/core/SingletonMono.h"
#include "game/stage/LevelTable.h"
#include "game/stage/StageCreater.h"
#include "game/stage/StageTable.h"

class StageManager : public Korvane::SingletonMono<StageManager> {
 public:
  static constexpr const char* STAGE_TABLE_A = "Level/StageList_v6_A";
  static constexpr const char* STAGE_TABLE_B = "Level/StageList_v6_B";
  static constexpr const char* TUTORIAL_TABLE = "Level/LT_tutorial";
  /// Levels above these are played from the list by position, cycling.
  static constexpr int CYCLIC_THRESHOLD_A = 126;
  static constexpr int CYCLIC_THRESHOLD_B = 102;

  void Awake() override;

  /// 0 selects list A, anything else list B; a set ListOverride wins.
  void UpdateUseStageTable(int stageType);
  /// The list every scene of this process plays, whatever the game would choose (for testing and
  /// proving levels).
  static inline std::optional<int> ListOverride;
  void UpdateUseTutorial(bool use);
  /// Builds the level of LevelManager's current level.
  void CreateStage();
  void CreateStage(std::shared_ptr<LevelTable> lt);
  void CreateNextFloor();
  void UpdateCurrentProgress(int floorId);

  /// The level table the current level plays (no building).
  std::shared_ptr<LevelTable> SelectLevelTable(int level) const;

  const EnemyTable* CurrentEnemyTable() const { return currentStageTable ? &currentStageTable->enemyTable : nullptr; }
  bool IsUseTutorial() const { return useTutorial; }
  /// The selector in use: 0 for list A, anything else list B.
  int CurrentStageType() const { return stageType; }
  float ProgressRate() const { return progressRate; }
  StageCreater* GetStageCreater() const { return stageCreater.get(); }
  const std::shared_ptr<LevelTable>& CurrentTable() const { return currentTable; }
  const std::shared_ptr<StageTable>& CurrentStageTable() const { return currentStageTable; }

  /// A level made on the spot for a level number without its own table.
  static std::shared_ptr<LevelTable> CreateInfiniteStage(int level);
  /// Index drawn with probability proportional to its weight; -1 when nothing was drawn.
  static int GetRandomIndexWithWeight(std::span<const int> weightArray);

 private:
  std::shared_ptr<StageTable> stageTableA;
  std::shared_ptr<StageTable> stageTableB;
  std::shared_ptr<LevelTable> tutorialStageTable;
  engine::Ref<StageCreater> stageCreater;
  std::shared_ptr<LevelTable> currentTable;
  std::shared_ptr<StageTable> currentStageTable;
  int stageType = 0;
  bool useTutorial = false;
  float progressRate = 0.0f;
};
