/*
 * Reads the small JSON stage lists of the test data and checks what becomes of sound, broken and
 * missing entries. A stage list holds level entries, looked up either by id or by cycling through
 * list positions, and an enemy table. An entry's level table is written inline or named by path,
 * and a named one goes through the same cache as a direct LevelTable::Load. Broken parts are
 * logged and left out while the rest loads, but a file of the wrong shape gives null.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/stage/StageTable.h"
#include "tests/stage/StageFixture.h"

using engine::LogCapture;
using engine::LogLevel;
using stage_testing::StageTest;

namespace {

class LevelData : public StageTest {};

TEST_F(LevelData, ListsReadEntriesInlineAndByPathAndTheEnemyTable) {
  auto a = StageTable::Load("Level/StageList_v6_A");
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a->MaxLevel(), 7);
  EXPECT_EQ(a->GetTargetLevelTable(3)->MaxFloorCount(), 4);
  EXPECT_EQ(a->GetTargetLevelTable(3)->name, "T3");
  // Null has two causes here: the entry with id 5 exists but carries no table, while id 77 has no
  // entry. The lookup does not tell them apart.
  EXPECT_EQ(a->GetTargetLevelTable(5), nullptr) << "an entry without a table";
  EXPECT_EQ(a->GetTargetLevelTable(77), nullptr) << "no entry";
  auto extra = a->GetTargetLevelTable(126);
  ASSERT_NE(extra, nullptr);
  EXPECT_EQ(extra, LevelTable::Load("Level/Extra")) << "a table named by path is the cached asset";
  EXPECT_EQ((*extra->floorList)[0].lineType, LineType::Highway);
  EXPECT_EQ((*extra->floorList)[0].slopeAngle, 5);

  const auto* car = a->enemyTable.GetEnemyInfo(Korvane::SpawnerType::Car);
  ASSERT_NE(car, nullptr);
  EXPECT_EQ(car->MaxColorVariationCount(), 2);
  // The texture is drawn at random, so twenty draws check membership. The loop does not demand
  // that both colours turn up.
  for (int i = 0; i < 20; ++i) {
    const std::string& t = car->GetRandomTexturePath();
    EXPECT_TRUE(t == "Traffic/Textures/Car_Red" || t == "Traffic/Textures/Car_Blue") << t;
  }
  EXPECT_TRUE(a->enemyTable.HasEnemyInfo(Korvane::SpawnerType::Bus));
  EXPECT_FALSE(a->enemyTable.GetEnemyInfo(Korvane::SpawnerType::Bus)->HasColorVariation());
  EXPECT_FALSE(a->enemyTable.HasEnemyInfo(Korvane::SpawnerType::Truck));
}

TEST_F(LevelData, CyclicLookupUsesListPositionSkippingTheFirstEntry) {
  auto a = StageTable::Load("Level/StageList_v6_A");  // 7 entries: cycle of 6 over positions 1..6
  // The position is level % (size - 1) + 1. With 7 entries, 127 gives 1 + 1 = 2, 131 gives 5 + 1 =
  // 6 and 132 wraps to 0 + 1 = 1. Entry ids play no part.
  struct Case {
    int level;
    int position;
  } cases[] = {{127, 127 % 6 + 1}, {0, 1}, {5, 6}, {6, 1}, {131, 6}, {132, 1}, {9998, 9998 % 6 + 1}};
  for (const auto& c : cases)
    EXPECT_EQ(a->GetLevelTable(c.level), a->levelList[c.position].levelTable) << "level " << c.level;

  // With one entry the cycle length, size - 1, would be 0 and could not serve as a divisor, so
  // this size needs its own path, as does the empty list below.
  StageTable one;
  one.levelList.push_back({4, std::make_shared<LevelTable>()});
  EXPECT_EQ(one.GetLevelTable(500), one.levelList[0].levelTable) << "a single entry is always used";
  EXPECT_EQ(StageTable().GetLevelTable(500), nullptr);
}

TEST_F(LevelData, BrokenEntriesAreOneLineEachAndTheRestLoads) {
  LogCapture log;
  auto t = StageTable::Load("Level/Broken");
  ASSERT_NE(t, nullptr);
  const std::string file = "assets/Level/Broken.json: ";
  // The order matters as well as the text. A level table named by path reports its own trouble
  // first, then the list adds which entry wanted it.
  std::vector<std::string> expected = {
      file + "enemyTable.infoList[0]: unknown traffic kind 'Spaceship'",
      file + "enemyTable.infoList[1]: colorVariationList: 3 is not a texture path",
      file + "levelList[0] (id 0).levelTable.floorList[1]: unknown line type 'Teleporter'",
      file + "levelList[0] (id 0).levelTable.floorList[2]: slopeAngle: expected a number",
      file + "levelList[0] (id 0).levelTable.floorList[4]: no lineType",
      file + "levelList[0] (id 0).levelTable.floorList[6]: missing gimmick 'Gimmick/NoSuchGimmick'",
      file + "levelList[1]: expected an object with an integer id",
      "Missing asset: Level/NoSuchLevel",
      file + "levelList[2] (id 2): level table 'Level/NoSuchLevel' cannot be used",
      "assets/Level/StageList_v6_B.json: not a level table (no \"floorList\" list)",
      file + "levelList[3] (id 3): level table 'Level/StageList_v6_B' cannot be used",
  };
  std::vector<std::string> got;
  for (const auto& l : log.lines()) got.push_back(l.text);
  EXPECT_EQ(got, expected);

  ASSERT_EQ(t->levelList.size(), 3u);
  const auto& floors = *t->levelList[0].levelTable->floorList;
  // Floors 1, 2 and 4 of the file are dropped, so its floors 0, 3, 5 and 6 move up to places 0 to
  // 3.
  ASSERT_EQ(floors.size(), 4u) << "good floors on either side of broken ones stay, in order";
  EXPECT_EQ(floors[0].lineType, LineType::Road);
  EXPECT_EQ(static_cast<int>(floors[1].lineType), 25) << "a number beyond the known kinds is kept as it is";
  EXPECT_EQ(floors[2].myGimmick, "Gimmick/CoinLine");
  EXPECT_EQ(floors[3].lineType, LineType::Road) << "a floor with a missing gimmick still builds";
  EXPECT_TRUE(floors[3].myGimmick.empty());
  EXPECT_EQ(t->enemyTable.infoList.size(), 1u);
  EXPECT_EQ(t->enemyTable.infoList[0].colorVariationList.size(), 1u);
}

TEST_F(LevelData, OnlyALevelTableCountsAsALevelTable) {
  LogCapture log;
  EXPECT_NE(LevelTable::Load("Level/LT_tutorial"), nullptr);
  EXPECT_EQ(LevelTable::Load("Level/StageList_v6_A"), nullptr);
  EXPECT_EQ(LevelTable::Load("Level/Nothing"), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
  // A failed load is remembered: asking for the same path again gives null without a second error.
  EXPECT_EQ(LevelTable::Load("Level/Nothing"), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Error), 2) << "reported once";
  EXPECT_EQ(StageTable::Parse("{\"levelList\": 3}", "x.json"), nullptr);
  EXPECT_EQ(StageTable::Parse("{oops", "x.json"), nullptr);
}

TEST(LevelTableCopy, SharesTheFloorList) {
  // Copy takes over the pointer to the list, not its floors, so the Train floor added to org
  // afterwards is counted in copy too. Changing either table's floors changes both.
  LevelTable org;
  org.floorList->emplace_back(LineType::Road, 4);
  LevelTable copy;
  copy.Copy(org);
  org.floorList->emplace_back(LineType::Train, 0);
  EXPECT_EQ(copy.MaxFloorCount(), 2);
  EXPECT_EQ((*copy.floorList)[0].slopeAngle, 4);
  LevelTable::Floor f(LineType::Signal, 7);
  EXPECT_EQ(f.step, 0);
  EXPECT_EQ(f.horizontalAngle, 0);
  EXPECT_TRUE(f.myGimmick.empty());
}

}  // namespace
