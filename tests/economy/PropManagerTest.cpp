/*
 * Checks the rules for the three props a player can stock, buy and switch on for a run.
 * PropManager keeps the stock, which outlasts a restart, while a PropRun knows what is on or has
 * been used in the current run; masking and SwitchOn depend on both. TestRun plays the run's part
 * and records what it is told. The figures build on a new player's three pieces of each prop.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "game/economy/PropManager.h"
#include "game/economy/ResManager.h"
#include "tests/economy/EconomyFixture.h"

using economy_testing::EconomyTest;
using Outcome = PropManager::Outcome;

namespace {

/// The run's side of the prop rules, as the game controller keeps it.
class TestRun : public PropRun {
 public:
  bool IsUse(PropType p) const override { return inUse.count(p) > 0; }
  bool IsUsed(PropType p) const override { return used.count(p) > 0; }
  // Fills both sets, so a test can clear inUse alone to play a prop that has run out but still
  // counts as used in this run.
  void Use(PropType p) override {
    inUse.insert(p);
    used.insert(p);
  }
  void UseProp(PropType p) override { countdowns.push_back(p); }

  std::set<PropType> inUse, used;
  // A vector, not a set, so that a countdown started twice would show up.
  std::vector<PropType> countdowns;
};

// The order matters: the record test matches these by index with its names and costs.
const PropType kProps[] = {PropType::CoinMagnet, PropType::DoubleCoin, PropType::Invincible};

class Props : public EconomyTest {
 protected:
  PropManager* props() { return PropManager::Instance(); }
  ResManager* wallet() { return ResManager::Instance(); }
  TestRun run;
};

TEST_F(Props, StocksCreditClampTestAndDebitPerProp) {
  // Pointers to members let one body run for all three props, so a method or key mixed up with
  // another prop's shows as a wrong count.
  struct Ops {
    void (PropManager::*earn)(int);
    bool (PropManager::*enough)(int) const;
    bool (PropManager::*spend)(int);
    int (PropManager::*count)() const;
    const char* key;
  };
  const Ops ops[] = {
      {&PropManager::EarnCoinMagnet, &PropManager::IsCoinMagnetEnough, &PropManager::SpendCoinMagnet,
       &PropManager::CoinMagnet, PropManager::COIN_MAGNET_STORAGE_KEY},
      {&PropManager::EarnDoubleCoin, &PropManager::IsDoubleCoinEnough, &PropManager::SpendDoubleCoin,
       &PropManager::DoubleCoin, PropManager::DOUBLECOIN_STORAGE_KEY},
      {&PropManager::EarnInvincible, &PropManager::IsInvincibleEnough, &PropManager::SpendInvincible,
       &PropManager::Invincible, PropManager::INVINCIBLE_STORAGE_KEY},
  };
  for (const auto& o : ops) {
    SCOPED_TRACE(o.key);
    PropManager* p = props();
    // Holds for the second and third prop only if the rounds before left their stocks alone.
    EXPECT_TRUE((p->*o.enough)(3));
    // Asking for more than there is takes nothing, not even the three in stock.
    EXPECT_FALSE((p->*o.spend)(4));
    EXPECT_EQ((p->*o.count)(), 3);
    EXPECT_TRUE((p->*o.spend)(3));
    EXPECT_EQ((p->*o.count)(), 0);
    (p->*o.earn)(999998);
    (p->*o.earn)(5);
    // 999998 + 5 would be 1000003, so the stock stops at 999999. Spending 999990 of that leaves
    // the 9 expected after the restart.
    EXPECT_EQ((p->*o.count)(), 999999);
    (p->*o.spend)(999990);
    Restart();
    // The manager is fetched anew, because p still points to the one from before the restart.
    EXPECT_EQ((props()->*o.count)(), 9) << "kept under its own key";
  }
}

TEST_F(Props, ANewPlayerHasThreeOfEachAndNoMasks) {
  for (PropType p : kProps) {
    EXPECT_EQ(props()->Count(p), 3);
    EXPECT_FALSE(props()->IsMasked(p, run));
  }
  EXPECT_EQ(props()->Count(PropType::Coin), 0) << "not a prop";
}

TEST_F(Props, RecordsAreFoundByTheirNameAndPriceTheProp) {
  const int costs[] = {150, 200, 250};
  for (int i = 0; i < 3; ++i) {
    auto record = PropManager::FindRecord(kProps[i]);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->Name(), 1000201 + i);
    EXPECT_EQ(record->Cost(), costs[i]);
  }
  EXPECT_EQ(PropManager::FindRecord(PropType::Coin), nullptr);
}

TEST_F(Props, AnEmptyStockIsMaskedAndBuyingOneLiftsTheMaskWithoutSwitchingItOn) {
  props()->SpendInvincible(3);
  EXPECT_TRUE(props()->IsMasked(PropType::Invincible, run));
  EXPECT_EQ(PropManager::MaskTip(PropType::Invincible, run), Outcome::LackOfProp);

  // One coin below the price of 250; the refusal must touch neither gold nor stock.
  wallet()->EarnGold(249);
  EXPECT_EQ(props()->Buy(PropType::Invincible), Outcome::LackOfCoin);
  EXPECT_EQ(wallet()->Gold(), 249);
  EXPECT_EQ(props()->Invincible(), 0);

  wallet()->EarnGold(1);
  EXPECT_EQ(props()->Buy(PropType::Invincible), Outcome::Done);
  EXPECT_EQ(wallet()->Gold(), 0) << "gold equal to the price buys one";
  EXPECT_EQ(props()->Invincible(), 1);
  EXPECT_FALSE(props()->IsMasked(PropType::Invincible, run));
  // Buying only fills the stock: the run is told neither to use the prop nor to start its
  // countdown.
  EXPECT_TRUE(run.inUse.empty());
  EXPECT_TRUE(run.countdowns.empty());
  EXPECT_EQ(props()->Buy(PropType::Key), Outcome::NotAProp);
}

TEST_F(Props, SwitchingOnTakesOnePieceOnceAndMasksTheProp) {
  EXPECT_EQ(props()->SwitchOn(PropType::CoinMagnet, false, run), Outcome::Done);
  EXPECT_EQ(props()->CoinMagnet(), 2);
  EXPECT_TRUE(run.IsUse(PropType::CoinMagnet));
  EXPECT_EQ(run.countdowns, std::vector<PropType>{PropType::CoinMagnet});
  // Two pieces are left, so this mask comes from the run and not from an empty stock.
  EXPECT_TRUE(props()->IsMasked(PropType::CoinMagnet, run));
  EXPECT_EQ(PropManager::MaskTip(PropType::CoinMagnet, run), Outcome::PropIsUsing);

  // The window opens again: the prop is on already and costs nothing more.
  EXPECT_EQ(props()->SwitchOn(PropType::CoinMagnet, true, run), Outcome::Done);
  EXPECT_EQ(props()->CoinMagnet(), 2);
  // Still one entry: the countdown is not started a second time.
  EXPECT_EQ(run.countdowns.size(), 1u);

  // Used in this run but over: still masked, and switching again is refused.
  run.inUse.clear();
  EXPECT_TRUE(props()->IsMasked(PropType::CoinMagnet, run));
  EXPECT_EQ(PropManager::MaskTip(PropType::CoinMagnet, run), Outcome::PropIsUsing);
  EXPECT_EQ(props()->SwitchOn(PropType::CoinMagnet, false, run), Outcome::PropIsUsing);
  EXPECT_EQ(props()->CoinMagnet(), 2);
  EXPECT_FALSE(props()->IsMasked(PropType::DoubleCoin, run)) << "the other props are untouched";
}

TEST_F(Props, SwitchingOnAnEmptyStockIsRefused) {
  props()->SpendInvincible(3);
  EXPECT_EQ(props()->SwitchOn(PropType::Invincible, false, run), Outcome::LackOfProp);
  // The stock is checked before the run is told anything, so a refusal leaves no trace there.
  EXPECT_TRUE(run.inUse.empty());
  EXPECT_EQ(props()->Invincible(), 0);
}

}  // namespace
