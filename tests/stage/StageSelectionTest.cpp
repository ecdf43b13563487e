/*
 * Follows a level number from the stored counter to the floors that are built. LevelManager keeps
 * the counter, StageManager turns a level into the tutorial, a listed table, a generated one or a
 * cyclic one, and StageCreater builds its floors, the first batch at once and the rest as the
 * player advances. Progress, the weighted draw behind generated levels and the viewer's loader are
 * covered as well. Tables are compared by pointer, which works because loaded assets are cached
 * and shared.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/stage/LevelManager.h"
#include "game/stage/StageCreater.h"
#include "game/stage/StageLoader.h"
#include "game/stage/StageManager.h"
#include "tests/stage/StageFixture.h"

using engine::LogCapture;
using engine::LogLevel;
using stage_testing::StageTest;

namespace {

class StageSelection : public StageTest {
 protected:
  StageManager* Manager(int level) {
    // Stored before the managers are first asked for, because LevelManager holds the level in
    // memory and does not look at the store again on every query.
    PlayerPrefsManager::SaveEncryptedInt(LevelManager::Key, level);
    return StageManager::Instance();
  }
};

TEST_F(StageSelection, PicksTutorialEntryGeneratedOrCyclicTable) {
  auto a = StageTable::Load("Level/StageList_v6_A");
  auto b = StageTable::Load("Level/StageList_v6_B");
  auto tutorial = LevelTable::Load("Level/LT_tutorial");
  StageManager* m = Manager(0);
  EXPECT_EQ(m->CurrentStageTable(), a) << "list A until told otherwise";

  m->UpdateUseTutorial(true);
  // The tutorial goes before the list, even though level 0 has an entry of its own there.
  EXPECT_EQ(m->SelectLevelTable(0), tutorial);
  m->UpdateUseTutorial(false);
  EXPECT_EQ(m->SelectLevelTable(0), a->GetTargetLevelTable(0));
  EXPECT_EQ(m->SelectLevelTable(126), a->GetTargetLevelTable(126)) << "126 is still looked up by id";
  // List A is searched by id up to 126. From 127 on the position counts: 127 % 6 + 1 = 2.
  EXPECT_EQ(m->SelectLevelTable(127), a->levelList[127 % 6 + 1].levelTable) << "127 cycles by position";
  // Level 5 has an entry with no table and level 50 has no entry. Both fall back to a generated
  // level of 30 floors.
  auto generated = m->SelectLevelTable(5);
  ASSERT_NE(generated, nullptr) << "an entry without a table is generated";
  EXPECT_EQ(generated->MaxFloorCount(), 30);
  EXPECT_EQ(m->SelectLevelTable(50)->MaxFloorCount(), 30) << "no entry at all: generated";

  m->UpdateUseStageTable(1);
  EXPECT_EQ(m->CurrentStageTable(), b);
  EXPECT_EQ(m->SelectLevelTable(102), b->GetTargetLevelTable(102));
  // List B changes over earlier, after 102, and cycles through three positions: 103 % 3 + 1 = 2.
  EXPECT_EQ(m->SelectLevelTable(103), b->levelList[103 % 3 + 1].levelTable);
  m->UpdateUseStageTable(0);
  EXPECT_EQ(m->CurrentStageTable(), a);
}

TEST_F(StageSelection, CreateStageHandsTheTableToTheCreatorOnce) {
  StageManager* m = Manager(3);
  StageCreater* creater = m->GetStageCreater();
  ASSERT_NE(creater, nullptr);
  EXPECT_EQ(creater->gameObject(), m->gameObject());
  LogCapture log;
  m->CreateStage();
  EXPECT_EQ(creater->CurrentTable(), StageTable::Load("Level/StageList_v6_A")->GetTargetLevelTable(3));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "LevelName: T3"));
  // The selected table is already the current one, so the call ends before it logs or builds
  // anything.
  m->CreateStage();
  EXPECT_EQ(log.Count(LogLevel::Info), 1) << "the table being built is not built again";
  // The manager forgets its table, while the creator keeps the one it was given last.
  m->CreateStage(nullptr);
  EXPECT_EQ(m->CurrentTable(), nullptr);
  EXPECT_EQ(creater->CurrentTable(), StageTable::Load("Level/StageList_v6_A")->GetTargetLevelTable(3))
      << "a missing table builds nothing";
}

TEST_F(StageSelection, LongLevelsAreBuiltAheadAsThePlayerAdvances) {
  StageManager* m = Manager(0);
  auto table = std::make_shared<LevelTable>();
  // One floor more than the 100 built at the start, so a single CreateNextFloor completes the
  // level and a further call must not run past the end.
  table->floorList->assign(101, LevelTable::Floor(LineType::Road, 0));
  m->CreateStage(table);
  StageCreater* c = m->GetStageCreater();
  EXPECT_EQ(c->CurrentIndex(), 100);
  EXPECT_FALSE(c->IsCreatedAllFloor());
  m->CreateNextFloor();
  EXPECT_TRUE(c->IsCreatedAllFloor());
  m->CreateNextFloor();
  EXPECT_EQ(c->CurrentIndex(), 101);
}

TEST_F(StageSelection, ProgressIsTheShareOfFloorsReached) {
  StageManager* m = Manager(0);
  auto table = std::make_shared<LevelTable>();
  table->floorList->assign(20, LevelTable::Floor(LineType::Road, 0));
  m->CreateStage(table);
  EXPECT_FLOAT_EQ(m->ProgressRate(), 0.0f) << "a new stage starts at 0";
  // The rate is (floor + 1) / (count + 1) with the floor held between 0 and 20. For 20 floors,
  // floor 9 gives 10/21, floor 19 gives 20/21 and the goal, 20, gives 21/21. Negative floors count
  // as floor 0, so the first update already lifts the rate above 0.
  struct Case {
    int floorId;
    float rate;
  } cases[] = {{-6, 1 / 21.0f}, {-1, 1 / 21.0f},  {0, 1 / 21.0f},
               {9, 10 / 21.0f}, {19, 20 / 21.0f},  // on the last floor, a car-length short of the line: not done
               {20, 1.0f},                         // the goal
               {500, 1.0f}};
  for (const auto& c : cases) {
    m->UpdateCurrentProgress(c.floorId);
    EXPECT_FLOAT_EQ(m->ProgressRate(), c.rate) << "floor " << c.floorId;
  }
}

TEST(GeneratedLevels, LengthAndMixFollowTheLevel) {
  // A fixed seed makes the draws, and with them the share checks below, repeatable.
  engine::Random::InitState(7);
  // The cases sit on both sides of each change: up to level 60 there are 30 floors, from 61 to 80
  // there are 20, and from 81 on 25.
  struct Case {
    int level;
    int count;
  } cases[] = {{0, 30}, {60, 30}, {61, 20}, {80, 20}, {81, 25}, {5000, 25}};
  for (const auto& c : cases) {
    auto t = StageManager::CreateInfiniteStage(c.level);
    ASSERT_EQ(t->MaxFloorCount(), c.count) << "level " << c.level;
    for (const auto& f : *t->floorList) {
      EXPECT_TRUE(f.lineType == LineType::Building || f.lineType == LineType::Signal || f.lineType == LineType::Train ||
                  f.lineType == LineType::Road);
      EXPECT_EQ(f.slopeAngle, 0);
    }
  }
  // Early levels draw roads 20 times in 50, later ones 10 in 35.
  auto share = [](int level) {
    std::map<LineType, int> n;
    int total = 0;
    // 400 tables give 12000 floors at level 10 and 10000 at level 90, enough for the shares to
    // settle well within the tolerance of 0.02.
    for (int i = 0; i < 400; ++i) {
      auto table = StageManager::CreateInfiniteStage(level);
      for (const auto& f : *table->floorList) ++n[f.lineType], ++total;
    }
    return std::pair{n[LineType::Road] / double(total), n[LineType::Train] / double(total)};
  };
  auto [earlyRoad, earlyTrain] = share(10);
  auto [lateRoad, lateTrain] = share(90);
  EXPECT_NEAR(earlyRoad, 20 / 50.0, 0.02);
  EXPECT_NEAR(earlyTrain, 7 / 50.0, 0.02);
  EXPECT_NEAR(lateRoad, 10 / 35.0, 0.02);
  EXPECT_NEAR(lateTrain, 5 / 35.0, 0.02);
}

TEST(WeightedDraw, IndicesFollowTheirWeights) {
  engine::Random::InitState(3);
  // The weights add up to 4, so index 0 should come up in a quarter of the draws and index 2 in
  // the rest.
  const int weights[] = {1, 0, 3};
  int n[3] = {};
  for (int i = 0; i < 4000; ++i) {
    int k = StageManager::GetRandomIndexWithWeight(weights);
    ASSERT_GE(k, 0) << "positive weights never give -1";
    ++n[k];
  }
  EXPECT_EQ(n[1], 0) << "a zero weight is never drawn";
  EXPECT_NEAR(n[0] / 4000.0, 0.25, 0.03);
  const int single[] = {5};
  EXPECT_EQ(StageManager::GetRandomIndexWithWeight(single), 0);
  // With nothing to draw from, whether all weights are zero or the list is empty, the result is
  // -1, so a caller must check it before using it as an index.
  const int none[] = {0, 0};
  EXPECT_EQ(StageManager::GetRandomIndexWithWeight(none), -1);
  EXPECT_EQ(StageManager::GetRandomIndexWithWeight({}), -1);
}

TEST_F(StageSelection, LoaderBuildsItsLevelInViewerMode) {
  StageLoader::Open("Level/Extra");
  // The result of Open is looked at after one frame, which gives the loader its turn to run.
  Frames(1);
  EXPECT_TRUE(AppConst::IsStageEditor);
  EXPECT_EQ(StageManager::Instance()->CurrentTable(), LevelTable::Load("Level/Extra"));
  // The loader switched this static flag on, and it would otherwise stay on for tests that do not
  // reset it.
  AppConst::IsStageEditor = false;
}

class Levels : public StageTest {};

TEST_F(Levels, CounterIsStoredAndBounded) {
  PlayerPrefsManager::SaveEncryptedInt(LevelManager::Key, 41);
  LevelManager* lm = LevelManager::Instance();
  EXPECT_EQ(lm->CurrentLevel(), 41);
  EXPECT_EQ(lm->ShownCurrentLevel(), 42);
  EXPECT_EQ(lm->NextLevel(), 42);
  lm->Increase();
  EXPECT_EQ(lm->CurrentLevel(), 42);
  EXPECT_EQ(PlayerPrefsManager::LoadEncryptedInt(LevelManager::Key, -1), 42);
  EXPECT_EQ(Raw(LevelManager::Key), "42") << "an encrypted entry under the plain key";

  // The score added is level + 1, capped at 999: 997 gives 998, while 998 and everything above
  // give 999. The level itself stops at 9998, so Increase leaves it there.
  struct Case {
    int level;
    int addScore;
    int afterIncrease;
  } cases[] = {{0, 1, 1}, {997, 998, 998}, {998, 999, 999}, {999, 999, 1000}, {9997, 999, 9998}, {9998, 999, 9998}};
  for (const auto& c : cases) {
    PlayerPrefsManager::SaveEncryptedInt(LevelManager::Key, c.level);
    // Init reads the stored value again. Without it the manager would go on from the previous
    // case's level.
    lm->Init();
    EXPECT_EQ(lm->CurrentAddScore(), c.addScore) << c.level;
    lm->Increase();
    EXPECT_EQ(lm->CurrentLevel(), c.afterIncrease) << c.level;
    EXPECT_EQ(PlayerPrefsManager::LoadEncryptedInt(LevelManager::Key, -1), c.afterIncrease);
  }
}

TEST_F(Levels, ChangeLevelStoresOnlyAndRestarts) {
  LevelManager* lm = LevelManager::Instance();
  EXPECT_EQ(lm->CurrentLevel(), 0) << "a new save starts at level 0";
  int retries = 0;
  LevelManager::retryHandler = [&] { ++retries; };
  lm->ChangeLevel(17);
  // The handler refers to a local variable and is held in a static, so it has to be cleared before
  // the test ends.
  LevelManager::retryHandler = nullptr;
  EXPECT_EQ(retries, 1);
  // ChangeLevel writes to the store and asks for a restart, but the level in memory stays at 0
  // until it is read again.
  EXPECT_EQ(lm->CurrentLevel(), 0);
  EXPECT_EQ(PlayerPrefsManager::LoadEncryptedInt(LevelManager::Key, -1), 17);
}

}  // namespace
