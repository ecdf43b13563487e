#pragma once
// A scene test reading the small level lists and pools of tests/stage/data, with its own
// preference store.

#include "engine/assets/Assets.h"
#include "engine/assets/Paths.h"
#include "game/core/AppConst.h"
#include "game/stage/LevelTable.h"
#include "game/stage/SpawnerTable.h"
#include "game/stage/StageTable.h"
#include "tests/persistence/PrefsFixture.h"

namespace stage_testing {

class StageTest : public persistence_testing::PrefsTest {
 protected:
  explicit StageTest(const std::filesystem::path& assets = CROSSWAY_TEST_DATA "/assets") {
    previousAssets = engine::Paths::AssetsDir();
    UseAssets(assets);
    AppConst::IsStageEditor = false;
  }
  ~StageTest() override { UseAssets(previousAssets); }

  static void UseAssets(const std::filesystem::path& dir) {
    engine::Paths::SetAssetsDir(dir);
    engine::Assets::Clear();
    LevelTable::ClearCache();
    StageTable::ClearCache();
    Korvane::SpawnerTable::ClearCache();
  }

  std::filesystem::path previousAssets;
};

}  // namespace stage_testing
