/*
 * Checks the player's wallet of gold, chips, keys and oil, first as plain counters and then as oil
 * that refills with time. The tests change the wallet through the ResManager instance, then look
 * at the counts, the change events and the text left in storage. Restart drops the running state
 * but keeps saved values, so the instance is fetched again after it. The recovery tests save a
 * past time before the first Instance call and step frames forward until a tick compares it with
 * the wall clock.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/economy/PropManager.h"
#include "game/economy/ResManager.h"
#include "tests/economy/EconomyFixture.h"

using economy_testing::EconomyTest;
using economy_testing::kStart;
using engine::LogCapture;
using engine::LogLevel;

namespace {

class Wallet : public EconomyTest {};

TEST_F(Wallet, NewPlayerStartsWithDefaultsAndTheRecoveryClockAtNow) {
  ResManager* res = ResManager::Instance();
  EXPECT_EQ(res->Gold(), 0);
  EXPECT_EQ(res->Chip(), 0);
  EXPECT_EQ(res->Oil(), 20);
  EXPECT_EQ(res->Key(), 0);
  // Creating the wallet without a stored time saves the current one at once, so recovery is
  // counted from the start of play.
  EXPECT_EQ(Raw(ResManager::OIL_TIME_STORAGE_KEY), std::to_string(kStart));
  PropManager* props = PropManager::Instance();
  EXPECT_EQ(props->CoinMagnet(), 3);
  EXPECT_EQ(props->DoubleCoin(), 3);
  EXPECT_EQ(props->Invincible(), 3);
}

TEST_F(Wallet, CountsPersistUnderTheirOwnKeysAndLevelEarningsDoNot) {
  ResManager* res = ResManager::Instance();
  res->EarnGold(7);
  res->EarnChip(8);
  res->EarnKey(2);
  res->SpendOil(5);
  Restart();
  res = ResManager::Instance();
  EXPECT_EQ(res->Gold(), 7);
  EXPECT_EQ(res->Chip(), 8);
  EXPECT_EQ(res->Key(), 2) << "the key count has a key of its own";
  EXPECT_EQ(res->Oil(), 15);
  EXPECT_EQ(res->EarnGoldAmountAtLevel(), 0);
  EXPECT_EQ(res->EarnChipAmountAtLevel(), 0);
  EXPECT_EQ(res->EarnKeyAmountAtLevel(), 0);
}

// Member pointers let one test body run against four currencies that have separate methods, events
// and counters.
struct Resource {
  const char* name;
  void (ResManager::*earn)(int);
  bool (ResManager::*spend)(int);
  int (ResManager::*count)() const;
  engine::Event<> ResManager::*changed;
  int (ResManager::*levelCounter)() const;  // none: the resource is not counted per level
};

const Resource kResources[] = {
    {"gold", &ResManager::EarnGold, &ResManager::SpendGold, &ResManager::Gold, &ResManager::onGoldChanged,
     &ResManager::EarnGoldAmountAtLevel},
    {"chip", &ResManager::EarnChip, &ResManager::SpendChip, &ResManager::Chip, &ResManager::onChipChanged,
     &ResManager::EarnChipAmountAtLevel},
    {"key", &ResManager::EarnKey, &ResManager::SpendKey, &ResManager::Key, &ResManager::onKeyChanged,
     &ResManager::EarnKeyAmountAtLevel},
    {"oil", &ResManager::EarnOil, &ResManager::SpendOil, &ResManager::Oil, &ResManager::onOilChanged, nullptr},
};

TEST_F(Wallet, CreditsClampToTheCapDebitsRefuseWhatIsMissing) {
  for (const auto& r : kResources) {
    SCOPED_TRACE(r.name);
    Restart();
    ResManager* res = ResManager::Instance();
    // Declared inside the loop and captured by reference, so each resource counts its own events
    // on a wallet fetched after Restart.
    int events = 0;
    (res->*r.changed).Add([&] { ++events; });
    auto count = [&] { return (res->*r.count)(); };
    auto level = [&] { return r.levelCounter ? (res->*r.levelCounter)() : 0; };

    (res->*r.spend)(count());  // start from 0
    // Oil starts at 20, so emptying it raises an event that must not count towards the checks
    // below.
    events = 0;
    (res->*r.earn)(9);
    EXPECT_FALSE((res->*r.spend)(10));
    EXPECT_EQ(count(), 9);
    EXPECT_EQ(events, 1) << "a refused debit raises nothing";
    EXPECT_TRUE((res->*r.spend)(9));
    EXPECT_EQ(count(), 0);
    EXPECT_EQ(events, 2);

    (res->*r.earn)(999998);
    // The count is now 999998, one below the cap. Clearing here leaves the next credit of 5 as the
    // sole level earning: the wallet gains 1, yet the level counter reads 5.
    res->ClearnEarnResAtLevel();
    (res->*r.earn)(5);
    EXPECT_EQ(count(), 999999);
    EXPECT_EQ(level(), r.levelCounter ? 5 : 0) << "the full amount is counted, not the clamped part";
    events = 0;
    (res->*r.earn)(5);
    EXPECT_EQ(count(), 999999);
    EXPECT_EQ(level(), r.levelCounter ? 5 : 0) << "a credit at the cap counts nothing";
    EXPECT_EQ(events, 0);
    EXPECT_TRUE((res->*r.spend)(999999));
    EXPECT_EQ(count(), 0);
  }
}

TEST_F(Wallet, ClearingLevelEarningsResetsTheThreeCounters) {
  ResManager* res = ResManager::Instance();
  res->EarnGold(3);
  res->EarnChip(4);
  res->EarnKey(1);
  res->EarnOil(2);
  EXPECT_EQ(res->EarnKeyAmountAtLevel(), 1) << "the key panel counts keys, not the returned oil";
  res->ClearnEarnResAtLevel();
  EXPECT_EQ(res->EarnGoldAmountAtLevel() + res->EarnChipAmountAtLevel() + res->EarnKeyAmountAtLevel(), 0);
  EXPECT_EQ(res->Gold(), 3);
}

// Frames advance by 0.25 s, which is exact in binary, so times such as 60.5 and 61.0 are reached
// without drift.
class OilRecovery : public EconomyTest {
 protected:
  /// A wallet created now with that much oil and its recovery clock `ago` seconds back.
  ResManager* Wallet(int oil, int64_t ago) {
    // Must be saved before the first Instance call, because the wallet reads the stored time on
    // creation. A negative `ago` gives a time in the future.
    PlayerPrefsManager::SaveEncryptedString(ResManager::OIL_TIME_STORAGE_KEY, std::to_string(kStart - ago));
    ResManager* res = ResManager::Instance();
    // A new player has 20 oil and a saved count survives Restart, so the wallet is emptied before
    // the wanted amount is added.
    res->SpendOil(res->Oil());
    res->EarnOil(oil);
    return res;
  }
  /// Runs up to just after the tick at `seconds` since the world started.
  void RunTo(double seconds) {
    while (engine::Time::unscaledTimeAsDouble() < seconds) Frames(1, 0.25f);
  }
};

TEST_F(OilRecovery, FirstTickCreditsWholeUnitsUpToTheThreshold) {
  struct Case {
    int oil;
    int64_t ago;
    int expectedOil;
    bool clockMoves;
  };
  // The first tick comes 1 s after the start, so 150 s back is seen as 151 s: 151 / 60 gives 2
  // units and 10 oil becomes 12. With 3600 s back, 60 units are due but filling stops at 20.
  const Case cases[] = {
      {10, 150, 12, true},                         // 30 s of remainder are dropped
      {19, 600, 20, true},                         // capped by the threshold
      {0, 3600, 20, true},   {10, 58, 10, false},  // 59 s at the tick: not a unit yet, nothing written
      {10, -500, 10, false},                       // clock moved back
      {20, 30, 20, true},                          // full: the clock is pinned to now
      {25, 1000, 25, true},                        // above the threshold from a reward
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.oil << " oil, " << c.ago << " s");
    Restart(kStart);
    ResManager* res = Wallet(c.oil, c.ago);
    RunTo(1.0);
    EXPECT_EQ(res->Oil(), c.expectedOil);
    // A tick that credits units or finds the oil full moves the clock to its own time, kStart + 1.
    // Otherwise the old stamp stays, so a partial minute is not lost.
    EXPECT_EQ(res->lastTimeStamp(), c.clockMoves ? kStart + 1 : kStart - c.ago);
    EXPECT_EQ(Raw(ResManager::OIL_TIME_STORAGE_KEY), std::to_string(res->lastTimeStamp()));
  }
}

TEST_F(OilRecovery, AfterACreditTheNextUnitIsDueAFullMinuteLater) {
  ResManager* res = Wallet(10, 150);
  RunTo(1.0);
  ASSERT_EQ(res->Oil(), 12);
  EXPECT_EQ(res->GetOilRecoveryRemainTime(), 60);
  // The clock was set at 1 s, so the tick at 60 s sees 59 s elapsed and the next unit falls due at
  // 61 s.
  RunTo(60.5);
  EXPECT_EQ(res->Oil(), 12);
  EXPECT_EQ(res->GetOilRecoveryRemainTime(), 1);
  RunTo(61.0);
  EXPECT_EQ(res->Oil(), 13);
  RunTo(200.0);
  EXPECT_EQ(res->GetOilRecoveryRemainTime(), 0 + 60 - (200 - 181)) << "credited at 121 s and 181 s";
  EXPECT_EQ(res->Oil(), 15);
}

TEST_F(OilRecovery, TimeSpentClosedIsCreditedAtTheFirstTickAfterStart) {
  ResManager* res = ResManager::Instance();
  RunTo(1.0);
  res->SpendOil(1);  // 19; the clock stays where the last full tick put it
  PlayerPrefsManager::FlushIfModified();
  const int64_t closedAt = engine::WallClock::Now();

  Restart(closedAt + 600);
  res = ResManager::Instance();
  EXPECT_EQ(res->Oil(), 19) << "nothing before the first tick";
  // By this tick 601 s have passed, worth 10 units, of which the threshold admits one.
  RunTo(1.0);
  EXPECT_EQ(res->Oil(), 20) << "exactly one unit: the threshold caps it";
  EXPECT_EQ(res->lastTimeStamp(), closedAt + 601);
}

TEST_F(OilRecovery, TheTimerRunsOnlyWhileTheWalletIsEnabled) {
  ResManager* res = Wallet(10, 0);
  res->setEnabled(false);
  RunTo(130.0);
  EXPECT_EQ(res->Oil(), 10);
  res->setEnabled(true);
  RunTo(131.5);
  // Elapsed time is taken from the stored stamp and not from counted ticks, so the 130 s spent
  // disabled are credited afterwards: two full minutes make 10 + 2.
  EXPECT_EQ(res->Oil(), 12);
}

TEST_F(OilRecovery, AStoredTimeThatIsNotANumberCountsFromNow) {
  // The text begins with digits, so a parser that stopped at the colon would read 12. The whole
  // text has to be a number.
  PlayerPrefsManager::SaveEncryptedString(ResManager::OIL_TIME_STORAGE_KEY, "12:30");
  // Capturing starts before the instance exists because the warning comes while it is created.
  LogCapture log;
  ResManager* res = ResManager::Instance();
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, ResManager::OIL_TIME_STORAGE_KEY));
  EXPECT_EQ(res->lastTimeStamp(), kStart);
}

}  // namespace
