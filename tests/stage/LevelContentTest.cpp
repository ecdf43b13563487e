// The shipped level lists, tutorial and pool table.

#include <gtest/gtest.h>

#include <algorithm>

#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/core/Log.h"
#include "game/core/EnumUtil.h"
#include "game/stage/StageCreater.h"
#include "game/stage/StageManager.h"
#include "tests/stage/StageFixture.h"

using engine::LogCapture;
using engine::LogLevel;
using Korvane::SpawnerType;

namespace {

// Runs the stage fixture on the real asset folder, reached by climbing out of the test data, so a
// content edit that breaks a rule below fails here.
class ShippedLevels : public stage_testing::StageTest {
 protected:
  ShippedLevels() : StageTest(CROSSWAY_TEST_DATA "/../../../assets") {}

  // The floor kinds the road builds so far.
  static bool Buildable(LineType t) {
    // The tutorial marks are not listed, so a normal level that contains one fails the check.
    return t == LineType::None || t == LineType::Building || t == LineType::Signal || t == LineType::Road ||
           t == LineType::Highway || t == LineType::Billiards || t == LineType::Bridge || t == LineType::RoundAbout ||
           t == LineType::UpRoundAbout || t == LineType::ThreeLine || t == LineType::Horizontal ||
           t == LineType::River || t == LineType::MovableBridge || t == LineType::Cliff ||
           t == LineType::Train || t == LineType::TrainBilliards;
  }
};

// Checks both lists record by record, then compares their early and late levels. The entry counts
// are fixed numbers and must be changed together with the lists.
TEST_F(ShippedLevels, EveryListLoadsCompleteAndClean) {
  struct Case {
    const char* path;
    int entries;
  } cases[] = {{StageManager::STAGE_TABLE_A, 127}, {StageManager::STAGE_TABLE_B, 103}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    LogCapture log;
    auto list = StageTable::Load(c.path);
    ASSERT_NE(list, nullptr);
    // Any line logged while loading fails the test, whatever its level, and its text becomes the
    // failure message.
    for (const auto& l : log.lines()) ADD_FAILURE() << l.text;
    ASSERT_EQ(list->MaxLevel(), c.entries);

    // Created anew for each list, so names must be unique within a list but may appear in both.
    std::set<std::string> names;
    for (int i = 0; i < c.entries; ++i) {
      const auto& info = list->levelList[i];
      EXPECT_EQ(info.id, i) << "ids run 0 .. n-1 in list order";
      ASSERT_NE(info.levelTable, nullptr) << "level " << i;
      const auto& floors = *info.levelTable->floorList;
      EXPECT_TRUE(names.insert(info.levelTable->name).second) << info.levelTable->name;
      EXPECT_GE(floors.size(), 10u) << info.levelTable->name;
      EXPECT_LE(floors.size(), 40u) << info.levelTable->name;
      for (size_t f = 0; f < floors.size(); ++f) {
        const auto& floor = floors[f];
        EXPECT_TRUE(Buildable(floor.lineType)) << info.levelTable->name << " floor " << f;
        EXPECT_NE(StageCreater::GetSpawnerType(floor.lineType), SpawnerType::Null);
        EXPECT_LE(std::abs(floor.horizontalAngle), 45) << "the road keeps heading forward";
        EXPECT_LE(std::abs(floor.slopeAngle), 15);
        // A missing gimmick would have been logged above; the ones named are collectable gimmicks.
        if (!floor.myGimmick.empty()) {
          EXPECT_TRUE(floor.myGimmick.starts_with("Collectable/Gimmick/")) << floor.myGimmick;
        }
        // A step up would be a kerb the car cannot climb; a drop needs straight level road to
        // land on.
        EXPECT_LE(floor.step, 0) << info.levelTable->name << " floor " << f;
        if (floor.step != 0) {
          // Looks from one floor before the drop to two after it: a drop at floor 5 checks 4 to 7.
          // The unsigned index would wrap below 0, hence the test for f > 0, and the upper end is
          // cut at the list's size.
          for (size_t g = f > 0 ? f - 1 : 0; g < std::min(floors.size(), f + 3); ++g)
            EXPECT_TRUE(floors[g].horizontalAngle == 0 && floors[g].slopeAngle == 0)
                << info.levelTable->name << " floor " << g << " beside a drop";
        }
      }
      // Headings are absolute, so a last record of 0 is enough to face the goal, whatever turns
      // came before.
      EXPECT_EQ(floors.back().horizontalAngle, 0) << "the goal lies straight ahead";
      EXPECT_EQ(floors.front().lineType, LineType::None) << "every level opens on a plain floor";
    }

    // Harder levels are longer and busier: compare the first and last twenty.
    auto mean = [&](int from, auto measure) {
      double sum = 0;
      for (int i = from; i < from + 20; ++i) sum += measure(*list->levelList[i].levelTable->floorList);
      return sum / 20;
    };
    auto length = [](const std::vector<LevelTable::Floor>& f) { return double(f.size()); };
    auto traffic = [](const std::vector<LevelTable::Floor>& f) {
      return double(std::count_if(f.begin(), f.end(), [](const auto& x) {
        return x.lineType == LineType::Road || x.lineType == LineType::Highway;
      }));
    };
    // Counts a floor once, even when it has a slope, a step and a turn together.
    auto shaped = [](const std::vector<LevelTable::Floor>& f) {
      return double(
          std::count_if(f.begin(), f.end(), [](const auto& x) { return x.slopeAngle || x.step || x.horizontalAngle; }));
    };
    // The early group is levels 1 to 20, leaving out level 0. The late group is 107 to 126 in the
    // list of 127, and 83 to 102 in the list of 103.
    int last = c.entries - 20;
    EXPECT_GT(mean(last, length), mean(1, length) + 10);
    // Traffic floors must more than double and shaped floors more than triple, while the length
    // must grow by more than ten floors on average.
    EXPECT_GT(mean(last, traffic), 2 * mean(1, traffic));
    EXPECT_GT(mean(last, shaped), 3 * mean(1, shaped));

    // Traffic colours for every kind, the police keeping its own.
    for (auto kind : {SpawnerType::Car, SpawnerType::Taxi, SpawnerType::Bus, SpawnerType::Truck, SpawnerType::Truck2,
                      SpawnerType::Truck3, SpawnerType::Truck4, SpawnerType::Truck5, SpawnerType::Police}) {
      const auto* info = list->enemyTable.GetEnemyInfo(kind);
      ASSERT_NE(info, nullptr) << EnumUtil::GetString(kind);
      EXPECT_EQ(info->HasColorVariation(), kind != SpawnerType::Police) << EnumUtil::GetString(kind);
    }
  }
}

// Covers levels 1 to 5 of the first list only: 12 to 20 floors, three simple kinds, and no slope,
// turn or step.
TEST_F(ShippedLevels, EarlyLevelsStayGentle) {
  auto a = StageTable::Load(StageManager::STAGE_TABLE_A);
  for (int i = 1; i <= 5; ++i) {
    const auto& floors = *a->GetTargetLevelTable(i)->floorList;
    EXPECT_GE(floors.size(), 12u);
    EXPECT_LE(floors.size(), 20u);
    for (const auto& f : floors) {
      EXPECT_TRUE(f.lineType == LineType::None || f.lineType == LineType::Building || f.lineType == LineType::Road);
      EXPECT_EQ(f.slopeAngle, 0);
      EXPECT_EQ(f.horizontalAngle, 0);
      EXPECT_EQ(f.step, 0);
    }
    // Compares each floor with the one before it, so the loop starts at 1.
    for (size_t k = 1; k < floors.size(); ++k)
      EXPECT_FALSE(floors[k].lineType == LineType::Road && floors[k - 1].lineType == LineType::Road)
          << "single streets only, level " << i;
  }
}

TEST_F(ShippedLevels, TutorialTeachesBetweenItsMarks) {
  LogCapture log;
  auto t = LevelTable::Load(StageManager::TUTORIAL_TABLE);
  ASSERT_NE(t, nullptr);
  // Only errors count here, whereas the level lists must load without logging a single line.
  EXPECT_EQ(log.Count(LogLevel::Error), 0);
  const auto& f = *t->floorList;
  auto at = [&](LineType type) {
    // Gives the index of the first match, or the list's size when there is none.
    return std::find_if(f.begin(), f.end(), [&](const auto& x) { return x.lineType == type; }) - f.begin();
  };
  auto start = at(LineType::Tutorial_start), end = at(LineType::Tutorial_end);
  ASSERT_LT(start, end);
  // A missing end mark would give the size and fail here. As start is already known to be smaller
  // than end, this proves that both marks exist.
  ASSERT_LT(end, static_cast<long>(f.size()));
  for (auto i = start + 1; i < end; ++i) EXPECT_EQ(f[i].lineType, LineType::None) << "plain floors between the marks";
  EXPECT_EQ(std::count_if(f.begin(), f.end(), [](const auto& x) { return x.lineType == LineType::Road; }), 1)
      << "one street to cross";
}

// A level can only be built if each floor kind it uses leads to a pool. The test gathers the names
// in the pool table, gathers the kinds used by both lists and the tutorial, and looks up one in
// the other.
TEST_F(ShippedLevels, PoolTableNamesAPoolForEveryFloorKindTheListsUse) {
  std::ifstream in(engine::Paths::AssetsDir() / "Settings/SpawnerTable.json");
  nlohmann::json j = nlohmann::json::parse(in);
  std::set<std::string> kinds;
  for (const auto& e : j["infoList"]) {
    SpawnerType type;
    // Names are matched by spelling, so a misspelt kind stops the test here and the entry is
    // printed.
    ASSERT_TRUE(EnumUtil::TryGetEnum(e["type"].get<std::string>(), type)) << e.dump();
    EXPECT_TRUE(kinds.insert(e["type"].get<std::string>()).second) << "one entry per kind: " << e.dump();
    EXPECT_FALSE(e["template"].get<std::string>().empty());
  }
  // A set, so a kind used on hundreds of floors is looked up and reported once.
  std::set<LineType> used;
  for (const char* path : {StageManager::STAGE_TABLE_A, StageManager::STAGE_TABLE_B})
    for (const auto& info : StageTable::Load(path)->levelList)
      for (const auto& f : *info.levelTable->floorList) used.insert(f.lineType);
  for (const auto& f : *LevelTable::Load(StageManager::TUTORIAL_TABLE)->floorList) used.insert(f.lineType);
  // The lookup goes through GetSpawnerType, since the table is keyed by pool kind and not by line
  // type.
  for (LineType t : used)
    EXPECT_TRUE(kinds.count(EnumUtil::GetString(StageCreater::GetSpawnerType(t)))) << EnumUtil::GetString(t);
  // Checked by name, because the set above is gathered only from the line types in the level
  // records.
  for (const char* extra : {"Goal", "SideRoad", "HighwayRoad", "Ground", "Tree", "House", "MeshMaker", "FanMaker"})
    EXPECT_TRUE(kinds.count(extra)) << extra;
}

}  // namespace
