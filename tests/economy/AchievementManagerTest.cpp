/*
 * Follows achievement counters from the moment they are collected for a car to the trophies they
 * earn and the garage rewards those trophies open. Collect and RecordHighestScore change the
 * counters, the counters are measured against configured targets, and GetReward pays out once the
 * trophy total suffices. Stored JSON is compared as exact text, so key order and spacing count as
 * part of the format. Restart makes the managers again, which shows what really reached the store.
 */
#include <gtest/gtest.h>

#include "game/economy/AchievementManager.h"
#include "game/economy/CarManager.h"
#include "game/economy/PropManager.h"
#include "game/economy/ResManager.h"
#include "tests/economy/EconomyFixture.h"

using economy_testing::EconomyTest;

namespace {

class Achievements : public EconomyTest {
 protected:
  // Looked up at each call and not kept, because Restart replaces the manager and a kept pointer
  // would still refer to the old one.
  AchievementManager* a() { return AchievementManager::Instance(); }
  std::vector<int> RewardOrder() {
    std::vector<int> ids;
    for (const auto& row : a()->GetGarageRewardList()) ids.push_back(row.configItem->Id());
    return ids;
  }
};

TEST_F(Achievements, TheFirstLevelStartOfTheDefaultCarIsStoredExactly) {
  a()->Collect(CarManager::Instance()->CurCarID(), AchievementType::PlayLevel, 1);
  EXPECT_EQ(Raw(AchievementManager::STORAGE_ACHIEVEMENT), R"([{"c":100010,"a":{"PlayLevel":1}}])");
}

TEST_F(Achievements, CountersBelongToTheCarTheyWereCountedFor) {
  a()->Collect(100010, AchievementType::PlayLevel, 1);
  a()->Collect(100010, AchievementType::PassLevel, 1);
  a()->Collect(100010, AchievementType::PlayLevel, 3);
  a()->Collect(100020, AchievementType::PlayLevel, 1);
  a()->RecordHighestScore(100020, 800);
  // Scores keep the maximum, so 500 after 800 changes nothing, whereas PlayLevel adds up: 1 + 3
  // gives 4.
  a()->RecordHighestScore(100020, 500);
  a()->RecordHighestScore(100010, 100);
  const char* expected =
      R"([{"c":100010,"a":{"PlayLevel":4,"PassLevel":1,"HighestScore":100}},{"c":100020,"a":{"PlayLevel":1,"HighestScore":800}}])";
  EXPECT_EQ(Raw(AchievementManager::STORAGE_ACHIEVEMENT), expected);
  Restart();
  EXPECT_EQ(a()->SearchAchievementProgress(100010, AchievementType::PlayLevel), 4);
  EXPECT_EQ(a()->SearchAchievementProgress(100020, AchievementType::HighestScore), 800);
  EXPECT_EQ(a()->SearchAchievementProgress(100030, AchievementType::PlayLevel), 0);
  EXPECT_EQ(a()->AchievementsJson(), expected);
}

TEST_F(Achievements, ReadingSkipsCarsWithoutCountersAndUnknownNames) {
  // The text is stored before the first a() call, so the manager reads it when it is made. Dropped
  // are the car without counters, the unknown name, the counter holding text and the entry without
  // a car id.
  PlayerPrefsManager::SaveEncryptedString(
      AchievementManager::STORAGE_ACHIEVEMENT,
      R"([{"c":100020},{"c":100010,"a":{"Bogus":3,"PassBy":2,"Smashup":"x","NoBraking":1}},{"a":{"PassBy":5}}])");
  EXPECT_EQ(a()->AchievementsJson(), R"([{"c":100010,"a":{"PassBy":2,"NoBraking":1}}])");
}

TEST_F(Achievements, TrophiesCountReachedTargetsCupsInTotalRecordsPerCar) {
  EXPECT_EQ(a()->GetTotalTrophyCount(), 0);
  EXPECT_EQ(a()->GetCarTrophyCount(100010), 0) << "no counters: no medals, even for a target of 0";

  a()->Collect(100010, AchievementType::PlayLevel, 1);  // 300011 needs 2; 300012 (target 0) has no counter
  EXPECT_EQ(a()->GetTotalTrophyCount(), 0);
  // Collecting 0 still creates the counter, and from then on it meets the target of 0, which is
  // worth 2 cups.
  a()->Collect(100010, AchievementType::MagnetCoin, 0);
  EXPECT_EQ(a()->GetTotalTrophyCount(), 2) << "a counter equal to its target counts";
  a()->Collect(100010, AchievementType::PlayLevel, 1);
  a()->Collect(100010, AchievementType::PassBy, 1);  // 300019: reached, but not one of the car's medals
  EXPECT_EQ(a()->GetTotalTrophyCount(), 1 + 2 + 1);
  // This counts medals and not cups: PlayLevel and MagnetCoin make 2, although they bring 1 + 2
  // cups.
  EXPECT_EQ(a()->GetCarTrophyCount(100010), 2);
  a()->Collect(100020, AchievementType::PassLevel, 1);
  // The total runs over all cars: the 4 cups of 100010 and 1 from 100020.
  EXPECT_EQ(a()->GetTotalTrophyCount(), 5);
  EXPECT_EQ(a()->GetCarTrophyCount(100020), 1);
  EXPECT_EQ(a()->GetCarTrophyCount(424242), 0) << "no car record";
}

TEST_F(Achievements, AGarageRewardIsClaimableOnceItsTrophiesAreReached) {
  a()->Collect(100010, AchievementType::PlayLevel, 2);   // 1 cup
  a()->Collect(100010, AchievementType::MagnetCoin, 1);  // 2 cups
  ASSERT_EQ(a()->GetTotalTrophyCount(), 3);
  EXPECT_EQ(RewardOrder(), (std::vector<int>{500001, 500003, 500002, 500004}));
  EXPECT_TRUE(a()->HasClaimableReward());
  EXPECT_FALSE(a()->GetReward(500002)) << "needs 6";
  EXPECT_FALSE(a()->GetReward(500003)) << "pays no known kind";
  EXPECT_FALSE(a()->GetReward(424242)) << "no record";

  int events = 0;
  // Added only after the Collect calls, because those raise the same event and would be counted
  // too.
  a()->onTrophyRewardChanged.Add([&] { ++events; });
  EXPECT_TRUE(a()->GetReward(500001));
  EXPECT_EQ(events, 1);
  EXPECT_EQ(ResManager::Instance()->Gold(), 500);
  EXPECT_FALSE(a()->GetReward(500001)) << "claimed already";
  EXPECT_EQ(ResManager::Instance()->Gold(), 500);
  EXPECT_EQ(Raw(AchievementManager::STORAGE_GARAGE_REWARD), "[500001]");
  auto rows = a()->GetGarageRewardList();
  EXPECT_EQ(rows.front().configItem->Id(), 500003);
  // The claimed 500001 falls behind 500003 but stays ahead of 500002, which has 3 of its 6
  // trophies.
  EXPECT_EQ(RewardOrder(), (std::vector<int>{500003, 500001, 500002, 500004})) << "claimed rows go below";
  EXPECT_TRUE(rows[1].isCompleted);

  // Together with the 3 cups from before this makes 5, one short of the 6 that 500002 needs; the
  // PassLevel below supplies the last one.
  a()->Collect(100030, AchievementType::NoBraking, 1);  // 2 cups more: 5
  EXPECT_FALSE(a()->GetReward(500002));
  a()->Collect(100020, AchievementType::PassLevel, 1);  // 6
  EXPECT_TRUE(a()->GetReward(500002));
  EXPECT_EQ(PropManager::Instance()->Invincible(), 5);
  EXPECT_TRUE(a()->HasClaimableReward()) << "the dot goes by trophies: the unpayable one still shows";
  Restart();
  EXPECT_TRUE(a()->HasReceived(500002));
  EXPECT_EQ(a()->GarageRewardJson(), "[500001,500002]");
}

TEST_F(Achievements, TheChangeEventComesBeforeTheCountersAreWritten) {
  std::vector<std::optional<std::string>> seen;
  // The listener copies the stored text at the moment of the event. The first event finds nothing
  // stored and the second finds 1, not 2, so a listener that reads the store is one Collect
  // behind.
  a()->onTrophyRewardChanged.Add([&] { seen.push_back(Raw(AchievementManager::STORAGE_ACHIEVEMENT)); });
  a()->Collect(100010, AchievementType::Smashup, 1);
  a()->Collect(100010, AchievementType::Smashup, 1);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], std::nullopt);
  EXPECT_EQ(seen[1], R"([{"c":100010,"a":{"Smashup":1}}])");
}

}  // namespace
