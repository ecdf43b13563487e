/*
 * Chooses which level table a level number plays, has StageCreater build it and turns floor ids
 * into a progress rate. Awake loads both lists and the tutorial and adds the creater, so it has to
 * run before a stage is created. CreateStage then goes through SelectLevelTable, which falls back
 * to a random level when the list has none for that number.
 */
#include "game/stage/StageManager.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/stage/LevelManager.h"
#include "game/stage/SpawnerManager.h"
#include "game/stage/StageCreater.h"

void StageManager::Awake() {
  SingletonMono::Awake();
  stageTableA = StageTable::Load(STAGE_TABLE_A);
  stageTableB = StageTable::Load(STAGE_TABLE_B);
  tutorialStageTable = LevelTable::Load(TUTORIAL_TABLE);
  stageCreater = gameObject()->AddComponent<StageCreater>();
  // List A is the default while no list is in use; stageType is set with it, because
  // SelectLevelTable takes its threshold from stageType.
  if (!currentStageTable) {
    stageType = 0;
    currentStageTable = stageTableA;
  }
}

void StageManager::UpdateUseStageTable(int type) {
  if (ListOverride) type = *ListOverride;
  stageType = type;
  currentStageTable = type != 0 ? stageTableB : stageTableA;
}

void StageManager::UpdateUseTutorial(bool use) { useTutorial = use; }

std::shared_ptr<LevelTable> StageManager::SelectLevelTable(int level) const {
  if (!currentStageTable) return CreateInfiniteStage(level);
  int threshold = stageType == 0 ? CYCLIC_THRESHOLD_A : CYCLIC_THRESHOLD_B;
  // With list A, level 126 is still looked up by id, while level 127 is taken by list position.
  if (level > threshold) return currentStageTable->GetLevelTable(level);
  if (level == 0 && useTutorial) return tutorialStageTable;
  // An entry may exist without a table; it then counts as not found and the level is generated.
  if (auto table = currentStageTable->GetTargetLevelTable(level)) return table;
  return CreateInfiniteStage(level);
}

void StageManager::CreateStage() {
  currentTable = SelectLevelTable(LevelManager::Instance()->CurrentLevel());
  Korvane::SpawnerManager::Instance()->PrepareKnownPools();
  if (stageCreater) stageCreater->CreateStage(currentTable);
}

void StageManager::CreateStage(std::shared_ptr<LevelTable> lt) {
  currentTable = std::move(lt);
  if (currentTable) Korvane::SpawnerManager::Instance()->PrepareKnownPools();
  if (currentTable && stageCreater) stageCreater->CreateStage(currentTable);
}

void StageManager::CreateNextFloor() {
  if (stageCreater && !stageCreater->IsCreatedAllFloor()) stageCreater->CreateNextFloor();
}

void StageManager::UpdateCurrentProgress(int floorId) {
  int count = currentTable ? currentTable->MaxFloorCount() : 0;
  if (count <= 0) return;
  // Only the goal (id `count`) completes the level: the last floor before it is not done yet.
  if (floorId >= count) {
    progressRate = 1.0f;
    return;
  }
  // With 30 floors, id 0 gives 1/31 and id 29 gives 30/31. Negative ids count as floor 0.
  progressRate = static_cast<float>(std::clamp(floorId, 0, count - 1) + 1) / static_cast<float>(count + 1);
}

std::shared_ptr<LevelTable> StageManager::CreateInfiniteStage(int level) {
  static constexpr int kEarlyWeights[] = {13, 10, 7, 20};
  static constexpr int kLateWeights[] = {10, 10, 5, 10};
  int count = level <= 60 ? 30 : level <= 80 ? 20 : 25;
  // The early weights add up to 50, so a building line has a chance of 13 in 50 and a road 20 in
  // 50.
  std::span<const int> weights = level <= 60 ? std::span<const int>(kEarlyWeights) : std::span<const int>(kLateWeights);
  auto table = std::make_shared<LevelTable>();
  table->name = "InfiniteStage_" + std::to_string(level);
  table->floorList->reserve(count);
  for (int i = 0; i < count; ++i) {
    LineType type;
    switch (GetRandomIndexWithWeight(weights)) {
      case 0: type = LineType::Building; break;
      case 1: type = LineType::Signal; break;
      case 2: type = LineType::Train; break;
      default: type = LineType::Road; break;
    }
    table->floorList->emplace_back(type, 0);
  }
  return table;
}

// Walks the weights, taking each one off the draw until the rest fits. With 13, 10, 7, 20 and a
// draw of 25, the rest is 12, then 2, which fits into 7, so the index is 2. The rest stays at
// least 1, so a weight of 0 is never picked.
int StageManager::GetRandomIndexWithWeight(std::span<const int> weightArray) {
  int sum = 0;
  for (int w : weightArray) sum += w;
  int r = engine::Random::Range(1, sum + 1);
  for (size_t i = 0; i < weightArray.size(); ++i) {
    if (weightArray[i] >= r) return static_cast<int>(i);
    r -= weightArray[i];
  }
  return -1;
}

CROSSWAY_REGISTER_COMPONENT(StageManager);
