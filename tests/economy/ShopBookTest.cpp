/*
 * Exercises the shop's rules: a free chest limited per day and by a cool-down, a luxury chest paid
 * in gold, goods bought with gold, and coin packs credited after a purchase. Most chest calls take
 * the time as an argument, so a test can move through days without running frames. The daily state
 * lives in saved preferences as a play date, a count of openings left and the time of the last
 * opening, and tests write these directly to set up a case. Results are judged by comparing the
 * whole wallet before and after, which also exposes a credit to the wrong place.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/core/Random.h"
#include "engine/storage/KeyValueStore.h"
#include "game/config/ConfigManager.h"
#include "game/economy/PropManager.h"
#include "game/economy/ResManager.h"
#include "game/economy/ShopBook.h"
#include "game/economy/TaskManager.h"
#include "tests/economy/EconomyFixture.h"

using economy_testing::EconomyTest;

namespace {

// 2026-01-11 12:00:00 UTC and 2026-11-01 12:00:00 UTC: unpadded, both read "2026111".
constexpr int64_t kJan11 = 1768132800;
constexpr int64_t kNov1 = 1793534400;

class ShopBookTest : public EconomyTest {
 protected:
  void At(int64_t t) { engine::WallClock::Simulate(t); }
  // The fallback of -1 keeps a count that was never stored apart from a stored 0, which means no
  // openings are left.
  int Times() { return PlayerPrefsManager::LoadEncryptedInt(ShopBook::LOTTERY_TIMES_KEY, -1); }
  /// Everything a prize or a purchase can change.
  std::vector<int> Wallet() {
    ResManager* r = ResManager::Instance();
    PropManager* p = PropManager::Instance();
    return {r->Gold(), r->Oil(), r->Chip(), r->Key(), p->CoinMagnet(), p->DoubleCoin(), p->Invincible()};
  }
  // Turns a prize kind into its index in Wallet(), so the two orders have to stay in step. The
  // default branch stands for 203, but would also take an unknown kind.
  static int Slot(int prop) {
    switch (prop) {
      case 101: return 0;
      case 102: return 1;
      case 103: return 2;
      case 104: return 3;
      case 201: return 4;
      case 202: return 5;
      default: return 6;
    }
  }
};

// The neighbouring values 1709251199 and 1709251200 are one second apart and fall on 29 February
// and 1 March, which pins both the leap day and the turn of the day.
TEST_F(ShopBookTest, DatesAreUtcDaysWrittenWithPadding) {
  const struct {
    int64_t t;
    const char* padded;
    const char* legacy;
  } cases[] = {
      {kJan11, "20260111", "2026111"},    {kNov1, "20261101", "2026111"},
      {0, "19700101", "197011"},          {1709251199, "20240229", "2024229"},  // 23:59:59
      {1709251200, "20240301", "202431"}, {1798761599, "20261231", "20261231"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ShopBook::DateText(c.t), c.padded) << c.t;
    EXPECT_EQ(ShopBook::LegacyDateText(c.t), c.legacy) << c.t;
  }
}

// A stored date in the unpadded form is accepted just when no earlier day of the same year could
// have produced it. If it is ambiguous the day counts as new, so the player gets a fresh
// allowance.
TEST_F(ShopBookTest, ElevenJanuaryAndFirstNovemberAreDifferentDaysAndOlderSavesStillRead) {
  const struct {
    const char* stored;
    int64_t now;
    bool today;
  } cases[] = {
      {"20260111", kJan11, true},
      {"20260111", kNov1, false},
      {"20261101", kNov1, true},
      // An older save's text: on 11 January no earlier day of 2026 reads "2026111", so it is
      // today's; on 1 November it may be 11 January's, and the day counts as new.
      {"2026111", kJan11, true},
      {"2026111", kNov1, false},
      {"20261225", 1798200000, true},  // two-digit month and day read the same either way
      {"2025111", kJan11, false},
      {"", kJan11, false},
      {"yesterday", kJan11, false},
  };
  for (const auto& c : cases) EXPECT_EQ(ShopBook::IsToday(c.stored, c.now), c.today) << c.stored << " at " << c.now;

  // Boxes used on 11 January come back on 1 November.
  At(kJan11);
  // DailyReset returns true when it starts a new day and refills the count, and false when the
  // stored date is already today's, in which case the count is left alone.
  ASSERT_TRUE(ShopBook::DailyReset(kJan11));
  PlayerPrefsManager::SaveEncryptedInt(ShopBook::LOTTERY_TIMES_KEY, 2);
  EXPECT_FALSE(ShopBook::DailyReset(kJan11 + 3600));
  EXPECT_EQ(Times(), 2);
  // The answer is worked out for the time passed in: the store still holds 2 and the January date.
  // DailyReset returning true on the next line shows that this query did not save the new day.
  EXPECT_EQ(ShopBook::LotteryTimes(kNov1), AppConst::DAILY_AD_LOTTERY_COUNT);
  EXPECT_TRUE(ShopBook::DailyReset(kNov1));
  EXPECT_EQ(Times(), AppConst::DAILY_AD_LOTTERY_COUNT);
  EXPECT_EQ(PlayerPrefsManager::LoadEncryptedString(ShopBook::PLAY_DATE_KEY, ""), "20261101");

  // An older save's count of today is kept.
  PlayerPrefsManager::SaveEncryptedString(ShopBook::PLAY_DATE_KEY, "2026111");
  PlayerPrefsManager::SaveEncryptedInt(ShopBook::LOTTERY_TIMES_KEY, 4);
  // "2026111" is taken as today's date here, so the 4 openings left are not refilled to the daily
  // amount.
  EXPECT_FALSE(ShopBook::DailyReset(kJan11));
  EXPECT_EQ(Times(), 4);
}

TEST_F(ShopBookTest, TheDayTurnsAtMidnightUtc) {
  const int64_t midnight = economy_testing::kStart + 12 * 3600;  // 2024-03-06 00:00:00
  // Stores 5 March as the play date an hour before the day ends, so the zero written next belongs
  // to that day.
  ShopBook::DailyReset(midnight - 3600);
  PlayerPrefsManager::SaveEncryptedInt(ShopBook::LOTTERY_TIMES_KEY, 0);
  EXPECT_EQ(ShopBook::LotteryTimes(midnight - 1), 0);
  EXPECT_EQ(ShopBook::CanOpenNormal(midnight - 1), ShopBook::Refusal::NoChance);
  EXPECT_FALSE(ShopBook::DailyReset(midnight - 1));
  // Nothing has been reset in storage yet. Both queries already answer for the new day, while one
  // second earlier the same stored zero refused the chest.
  EXPECT_EQ(ShopBook::LotteryTimes(midnight), AppConst::DAILY_AD_LOTTERY_COUNT);
  EXPECT_EQ(ShopBook::CanOpenNormal(midnight), ShopBook::Refusal::None);
  // Opening after midnight resets first, whatever the shop window last saw.
  ASSERT_TRUE(ShopBook::OpenNormal(midnight + 5));
  EXPECT_EQ(Times(), AppConst::DAILY_AD_LOTTERY_COUNT - 1);
}

TEST_F(ShopBookTest, NormalChestWaitsSixtySecondsAndGivesTenADay) {
  const int64_t noon = economy_testing::kStart;
  TaskManager* tasks = TaskManager::Instance();
  const int counted = tasks->GetTaskValue(TaskType::OpenNormalTreasure);
  ASSERT_TRUE(ShopBook::OpenNormal(noon));
  // The first opening takes one from the daily ten and stamps its time, which the cool-down below
  // is measured from.
  EXPECT_EQ(Times(), 9);
  EXPECT_EQ(PlayerPrefsManager::LoadEncryptedString(ShopBook::LATEST_LOTTERY_TIME_KEY, ""), std::to_string(noon));

  const struct {
    int64_t after;
    int left;
  } waits[] = {{0, 60}, {1, 59}, {30, 30}, {59, 1}, {60, 0}};
  // The time left is 60 minus the seconds since the stamp: 59 s later 1 is left, and at exactly 60
  // s the chest is free again.
  for (const auto& w : waits) EXPECT_EQ(ShopBook::CoolDownLeft(noon + w.after), w.left) << w.after;

  const std::vector<int> before = Wallet();
  for (int64_t after : {0, 30, 59}) {
    EXPECT_EQ(ShopBook::CanOpenNormal(noon + after), ShopBook::Refusal::CoolingDown);
    EXPECT_FALSE(ShopBook::OpenNormal(noon + after));
  }
  // A refused opening must cost neither a chance nor a change in the wallet, even when tried
  // repeatedly.
  EXPECT_EQ(Wallet(), before);
  EXPECT_EQ(Times(), 9);

  // The first opening was at noon, so nine more at the earliest allowed moment bring the tenth to
  // noon + 540 s.
  int64_t t = noon;
  for (int i = 2; i <= 10; ++i) {
    t += 60;
    ASSERT_TRUE(ShopBook::OpenNormal(t)) << i;
  }
  EXPECT_EQ(Times(), 0);
  EXPECT_EQ(tasks->GetTaskValue(TaskType::OpenNormalTreasure), counted + 10);
  const std::vector<int> tenth = Wallet();
  // Ten minutes later the cool-down is over, so the refusal can come from nothing but the used-up
  // count.
  EXPECT_EQ(ShopBook::CanOpenNormal(t + 600), ShopBook::Refusal::NoChance);
  EXPECT_FALSE(ShopBook::OpenNormal(t + 600));
  EXPECT_EQ(Wallet(), tenth);
  EXPECT_EQ(Times(), 0);
  EXPECT_EQ(tasks->GetTaskValue(TaskType::OpenNormalTreasure), counted + 10);

  // A stamp that does not parse starts no cool-down and is reported.
  PlayerPrefsManager::SaveEncryptedString(ShopBook::LATEST_LOTTERY_TIME_KEY, "soon");
  EXPECT_EQ(ShopBook::CoolDownLeft(t), 0);
}

TEST_F(ShopBookTest, LuxuryChestSpendsItsFeeOnlyWhenTheGoldIsThere) {
  const int fee = ShopBook::LuxuryFee();
  ASSERT_EQ(fee, 300);
  ResManager* res = ResManager::Instance();
  TaskManager* tasks = TaskManager::Instance();
  const int counted = tasks->GetTaskValue(TaskType::OpenLuxuryTreasure);
  // One gold short of the fee: 299 against 300. The refusal must leave the gold, the prizes and
  // the task counter as they were.
  res->EarnGold(fee - 1);
  const std::vector<int> poor = Wallet();
  EXPECT_FALSE(ShopBook::OpenLuxury());
  EXPECT_EQ(Wallet(), poor);
  EXPECT_EQ(tasks->GetTaskValue(TaskType::OpenLuxuryTreasure), counted);

  res->EarnGold(1);
  std::vector<int> expected = Wallet();
  auto prize = ShopBook::OpenLuxury();
  ASSERT_TRUE(prize);
  // The prize has to come from a row with a weight for this chest, as a row weighted 0 cannot be
  // drawn.
  EXPECT_NE(prize->item->ExquisiteBox(), 0);
  // Fee and prize are applied separately because the prize may itself be gold. Both changes then
  // land in slot 0.
  expected[0] -= fee;
  expected[static_cast<size_t>(Slot(prize->Prop()))] += prize->Num();
  EXPECT_EQ(Wallet(), expected);
  EXPECT_EQ(tasks->GetTaskValue(TaskType::OpenLuxuryTreasure), counted + 1);
}

// The price can be read from a row: item 6 leaves 650 of 1000 gold, so it costs 350 and brings 20
// oil. A refusal keeps the gold, whether it is too little, as 99 for item 5, or the item is not
// sold for gold.
TEST_F(ShopBookTest, GoldBuysOilAndKeysOnly) {
  const struct {
    int id;
    int gold;
    bool bought;
    int gold_after, oil_gain, key_gain;
  } cases[] = {
      {5, 100, true, 0, 5, 0},       {5, 99, false, 99, 0, 0},   {6, 1000, true, 650, 20, 0},
      {7, 200, true, 0, 0, 1},       {8, 899, false, 899, 0, 0}, {1, 5000, false, 5000, 0, 0},  // a coin pack
      {42, 5000, false, 5000, 0, 0},
  };
  ResManager* res = ResManager::Instance();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.id);
    res->SpendGold(res->Gold());
    res->EarnGold(c.gold);
    // Oil and keys pile up from case to case while gold is reset, so they are checked as gains
    // over these values.
    const int oil = res->Oil(), keys = res->Key();
    EXPECT_EQ(ShopBook::BuyWithGold(c.id), c.bought);
    EXPECT_EQ(res->Gold(), c.gold_after);
    EXPECT_EQ(res->Oil(), oil + c.oil_gain);
    EXPECT_EQ(res->Key(), keys + c.key_gain);
  }
}

TEST_F(ShopBookTest, ACompletedPurchaseCreditsItsCoinPackAndNothingElseDoes) {
  const struct {
    const char* product;
    bool credited;
    int gold;
  } cases[] = {{"crossway.coins.3500", true, 3500},
               {"crossway.coins.1000", true, 1000},
               {"crossway.oil.5", false, 0},
               {"", false, 0},
               {"crossway.coins.9", false, 0}};
  ResManager* res = ResManager::Instance();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.product);
    const std::vector<int> before = Wallet();
    EXPECT_EQ(ShopBook::CreditPurchase(c.product), c.credited);
    std::vector<int> expected = before;
    expected[0] += c.gold;
    EXPECT_EQ(Wallet(), expected);
    // Spends what was credited so that each product starts from no gold.
    res->SpendGold(res->Gold());
  }
}

TEST_F(ShopBookTest, APrizeIsOnDiskBeforeItIsShown) {
  // What the file holds right after the call is what a process killed at that moment keeps.
  auto onDisk = [this](const std::string& key) -> std::optional<std::string> {
    // A second store opened on the same file sees what was written out, not what the running game
    // still holds in memory.
    engine::KeyValueStore disk(file());
    const std::string platformKey = PlayerPrefsManager::enc().EncryptString(key);
    auto stored = disk.GetString(platformKey);
    // A missing entry gives nullopt and one that does not decrypt gives an empty string, so the
    // two failures stay distinguishable.
    if (!stored) return std::nullopt;
    return PlayerPrefsManager::enc().OpenValue(*stored, platformKey).value_or("");
  };
  ResManager* res = ResManager::Instance();
  res->EarnGold(ShopBook::LuxuryFee());
  // Writes out the earned gold first, so that the modified flag checked after the draw speaks for
  // the chest alone.
  PlayerPrefsManager::FlushIfModified();
  engine::Random::InitState(7);
  auto prize = ShopBook::OpenLuxury();
  ASSERT_TRUE(prize);
  EXPECT_FALSE(PlayerPrefsManager::markModified());
  // The file holds the wallet as the game holds it.
  for (const char* key : {ResManager::GOLD_STORAGE_KEY, ResManager::OIL_STORAGE_KEY, ResManager::CHIP_STORAGE_KEY,
                          ResManager::KEY_STORAGE_KEY, PropManager::COIN_MAGNET_STORAGE_KEY,
                          PropManager::DOUBLECOIN_STORAGE_KEY, PropManager::INVINCIBLE_STORAGE_KEY})
    EXPECT_EQ(onDisk(key), Raw(key)) << key;
  // Without this, the loop above would also pass if a key were absent from both the file and
  // memory.
  EXPECT_TRUE(onDisk(ResManager::GOLD_STORAGE_KEY));

  auto normal = ShopBook::OpenNormal(engine::WallClock::Now());
  ASSERT_TRUE(normal);
  EXPECT_EQ(onDisk(ShopBook::LOTTERY_TIMES_KEY), "9");
  EXPECT_EQ(onDisk(ShopBook::LATEST_LOTTERY_TIME_KEY), std::to_string(engine::WallClock::Now()));
  // Started again, the wallet holds the prize once and the chest stays opened.
  const std::vector<int> credited = Wallet();
  Restart();
  EXPECT_EQ(Wallet(), credited);
  EXPECT_EQ(ShopBook::CanOpenNormal(engine::WallClock::Now()), ShopBook::Refusal::CoolingDown);
}

TEST_F(ShopBookTest, ChestDrawsFollowTheirWeightsAndAZeroWeightNeverWins) {
  const auto& rows = Korvane::Singleton<ConfigManager>::Instance()->BonusPool().All();
  for (auto weight : {&ConfigBonusPoolItem::GeneralBox, &ConfigBonusPoolItem::ExquisiteBox}) {
    // A fixed seed makes the draws repeatable, so the tolerance below cannot fail by chance from
    // one run to the next.
    engine::Random::InitState(20);
    constexpr int kDraws = 10000;
    std::map<int, int> wins;
    for (int i = 0; i < kDraws; ++i) ++wins[ConfigBonusPoolItem::DrawByWeight(rows, weight)->Id()];
    int total = 0;
    for (const auto& row : rows) total += ((*row).*weight)();
    for (const auto& row : rows) {
      const int w = ((*row).*weight)();
      SCOPED_TRACE(row->Id());
      if (w == 0) {
        EXPECT_EQ(wins[row->Id()], 0);
        continue;
      }
      // Wins follow a binomial distribution. A row with a tenth of the weight expects 1000 of
      // 10000 draws with a sigma of 30, so 4.5 sigma allows 135 either way.
      const double p = static_cast<double>(w) / total;
      const double sigma = std::sqrt(kDraws * p * (1 - p));
      EXPECT_NEAR(wins[row->Id()], kDraws * p, 4.5 * sigma);
    }
  }
  // Nothing to draw from: no prize.
  EXPECT_EQ(ConfigBonusPoolItem::DrawByWeight({}, &ConfigBonusPoolItem::GeneralBox), nullptr);
}

}  // namespace
