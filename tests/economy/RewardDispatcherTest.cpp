/*
 * Pays out rewards by kind number and compares the seven wallet and prop counts before and after,
 * so a kind that credits the wrong count, or a second one, shows up as a difference.
 */
#include <gtest/gtest.h>

#include <functional>

#include "game/economy/PropManager.h"
#include "game/economy/ResManager.h"
#include "game/economy/RewardDispatcher.h"
#include "tests/economy/EconomyFixture.h"

using economy_testing::EconomyTest;

namespace {

class Rewards : public EconomyTest {
 protected:
  /// Every count a reward can reach, in kind order.
  std::vector<int> Counts() {
    ResManager* r = ResManager::Instance();
    PropManager* p = PropManager::Instance();
    return {r->Gold(), r->Oil(), r->Chip(), r->Key(), p->CoinMagnet(), p->DoubleCoin(), p->Invincible()};
  }
};

TEST_F(Rewards, EachOfTheSevenKindsCreditsItsOwnCount) {
  // The order has to match Counts(), since kinds[i] raises position i: 102 is second and takes oil
  // from 20 to 27, past the recovery threshold.
  const int kinds[] = {101, 102, 103, 104, 201, 202, 203};
  for (size_t i = 0; i < std::size(kinds); ++i) {
    SCOPED_TRACE(kinds[i]);
    std::vector<int> expected = Counts();
    expected[i] += 7;
    EXPECT_TRUE(RewardDispatcher::IsReward(kinds[i]));
    EXPECT_TRUE(RewardDispatcher::Give(kinds[i], 7));
    EXPECT_EQ(Counts(), expected);
  }
}

TEST_F(Rewards, AnyOtherNumberPaysNothing) {
  const std::vector<int> before = Counts();
  // Includes the neighbours of both valid ranges and 1000201, which ends in a valid kind.
  for (int kind : {0, 1, 100, 105, 200, 204, 301, -101, 999, 1000201}) {
    SCOPED_TRACE(kind);
    EXPECT_FALSE(RewardDispatcher::IsReward(kind));
    EXPECT_FALSE(RewardDispatcher::Give(kind, 7));
  }
  EXPECT_EQ(Counts(), before);
}

}  // namespace
