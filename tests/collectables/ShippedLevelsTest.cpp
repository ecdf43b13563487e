/*
 * Loads every level table of folders A and B from the shipped assets and checks each floor that
 * names a gimmick: the gimmick must load, and its kind must suit the floor's line type. The
 * fixture points the asset directory at CROSSWAY_ASSETS and drops cached assets and tables, then
 * undoes this afterwards. Totals gathered over both folders are checked at the end.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/assets/Paths.h"
#include "engine/core/Log.h"
#include "game/scoring/collectables/CollectableSpawners.h"
#include "game/stage/LevelTable.h"
#include "tests/support/SceneFixture.h"

namespace {

// The size test must come first: for an s shorter than tail the subtraction would wrap, and
// compare would throw out_of_range.
bool EndsWith(const std::string& s, const std::string& tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

class ShippedLevelsTest : public testing_support::SceneTest {
 protected:
  ShippedLevelsTest() {
    previous = engine::Paths::AssetsDir();
    engine::Paths::SetAssetsDir(CROSSWAY_ASSETS);
    engine::Assets::Clear();
    LevelTable::ClearCache();
  }
  ~ShippedLevelsTest() override {
    LevelTable::ClearCache();
    engine::Paths::SetAssetsDir(previous);
    engine::Assets::Clear();
  }
  std::filesystem::path previous;
};

// Rows lie over plain floors, riders ride the traffic of streets; every named gimmick loads.
TEST_F(ShippedLevelsTest, LevelsNameGimmicksThatExistOnFloorsThatSuitThem) {
  struct List {
    const char* folder;
    int size;
  };
  engine::LogCapture log;
  int riders = 0, rows = 0, lateRows = 0;
  // The sizes count from level 0, so folder A runs from Level_000 to Level_126.
  for (const List list : {List{"A", 127}, List{"B", 103}}) {
    for (int level = 0; level < list.size; ++level) {
      char path[64];
      std::snprintf(path, sizeof path, "Level/%s/Level_%03d", list.folder, level);
      SCOPED_TRACE(path);
      auto table = LevelTable::Load(path);
      ASSERT_NE(table, nullptr);
      int levelRows = 0;
      for (const auto& floor : *table->floorList) {
        if (floor.myGimmick.empty()) continue;
        ASSERT_NE(BaseGimmick::Load(floor.myGimmick), nullptr) << floor.myGimmick;
        const bool riding = EndsWith(floor.myGimmick, "OnTraffic");
        if (riding) {
          ++riders;
          EXPECT_TRUE(floor.lineType == LineType::Road || floor.lineType == LineType::Highway)
              << floor.myGimmick << " needs traffic to ride";
        } else {
          ++levelRows;
          EXPECT_TRUE(floor.lineType == LineType::None || floor.lineType == LineType::Building)
              << floor.myGimmick << " is laid from a plain floor";
        }
      }
      rows += levelRows;
      // Levels 21 and up of either folder count as late.
      if (level > 20) lateRows += levelRows;
      if (level <= 5) {
        EXPECT_GE(levelRows, 1) << "early levels reward the straight path";
      }
    }
  }
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
  EXPECT_GT(riders, 300);
  EXPECT_GT(lateRows, 150) << "later levels keep their rows";
  // Strictly greater, so levels 0 to 20 must add at least one row of their own.
  EXPECT_GT(rows, lateRows);
}

}  // namespace
