/*
 * Marks the run as the stage editor, then has StageManager build the level table whose path the
 * component holds.
 */
#include "game/stage/StageLoader.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/core/AppConst.h"
#include "game/stage/LevelTable.h"
#include "game/stage/StageManager.h"

void StageLoader::Start() {
  AppConst::IsStageEditor = true;
  StageManager::Instance()->CreateStage(LevelTable::Load(level));
}

StageLoader* StageLoader::Open(const std::string& levelPath) {
  auto* loader = engine::GameObject::Create("StageLoader")->AddComponent<StageLoader>();
  // Start loads the table from this path.
  loader->level = levelPath;
  return loader;
}

CROSSWAY_REGISTER_COMPONENT(StageLoader);
