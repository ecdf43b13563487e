/*
 * Checks a board of up to six prizes from the moment it is filled out of a weighted pool to the
 * last gift handed out. A draw number is matched against running weights to find the target gift,
 * Award gives it out and takes it from later draws, and Plan works out how the highlight travels
 * to it. Tests that rely on chance pass a seed so that they repeat. Gifts are addressed by their
 * position on the board, not by their record id, and -1 means that no gift was found.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <nlohmann/json.hpp>
#include <set>

#include "game/config/ConfigManager.h"
#include "game/config/ConfigRow.h"
#include "game/economy/MysteryBoard.h"
#include "game/economy/PropManager.h"
#include "game/economy/ResManager.h"
#include "tests/economy/EconomyFixture.h"

using economy_testing::EconomyTest;

namespace {

class MysteryBoardTest : public EconomyTest {
 protected:
  const ConfigBonusPoolItem::Pool& Rows() { return Korvane::Singleton<ConfigManager>::Instance()->BonusPool().All(); }
  /// Rows of a pool with these luck-box weights (prize: `id` gold each).
  static ConfigBonusPoolItem::Pool Pool(std::initializer_list<int> weights) {
    ConfigBonusPoolItem::Pool pool;
    int id = 1;
    for (int w : weights) {
      auto item = std::make_shared<ConfigBonusPoolItem>();
      // Rows are built as JSON text and read through Init, the way a table row would be. The id
      // also stands in the amount column: weights {5, 3} give id 1 paying 1 gold and id 2 paying
      // 2.
      const std::string json = "[" + std::to_string(id) + ", 101, " + std::to_string(id) + ", \"Icon/Coin\", 0, 0, " +
                               std::to_string(w) + "]";
      const ConfigNode row = ConfigNode::parse(json);
      item->Init(ConfigRow(row));
      pool.push_back(item);
      ++id;
    }
    return pool;
  }
};

TEST_F(MysteryBoardTest, ABoardHoldsSixDistinctLuckPrizesOrAllOfAShortPool) {
  for (uint32_t seed : {1u, 2u, 3u, 99u}) {
    MysteryBoard board(seed);
    board.Build(Rows());
    ASSERT_EQ(board.giftDatas().size(), 6u);
    std::set<int> ids;
    for (const GiftData& g : board.giftDatas()) {
      ids.insert(g.ConfigItem->Id());
      EXPECT_NE(g.ConfigItem->LuckBox(), 0) << g.ConfigItem->Id();
      EXPECT_FALSE(g.HasGotten);
    }
    // A set drops duplicates, so six ids mean six different prizes.
    EXPECT_EQ(ids.size(), 6u) << seed;
  }
  // Four luck rows among others: all four, in table order.
  MysteryBoard board;
  // The rows with weight 0 are the first and the fourth. Only four remain, fewer than six, so
  // nothing is left to chance.
  board.Build(Pool({0, 5, 3, 0, 8, 1}));
  std::vector<int> ids;
  for (const GiftData& g : board.giftDatas()) ids.push_back(g.ConfigItem->Id());
  EXPECT_EQ(ids, (std::vector<int>{2, 3, 5, 6}));
  EXPECT_EQ(board.lotteryCount(), 0);
}

TEST_F(MysteryBoardTest, RunningWeightsSkipGottenGiftsAndPickTheFirstThatReachesTheDraw) {
  MysteryBoard board;
  board.Build(Pool({5, 3, 2}));
  EXPECT_EQ(board.AssignWeights(), 10);
  // The running sums are 5, 8 and 10, so draws 1 to 5 hit gift 0, 6 to 8 gift 1 and 9 to 10 gift
  // 2. A draw of 11 exceeds the last sum and finds nothing.
  const struct { int r, target; } before[] = {{1, 0}, {5, 0}, {6, 1}, {8, 1}, {9, 2}, {10, 2}, {11, -1}};
  for (const auto& c : before) EXPECT_EQ(board.TargetOf(c.r), c.target) << c.r;
  ASSERT_TRUE(board.Award(1));
  // The sums must be assigned again after an award. Without gift 1 they are 5 and 7, so a 6 now
  // lands on gift 2.
  EXPECT_EQ(board.AssignWeights(), 7);
  const struct { int r, target; } after[] = {{5, 0}, {6, 2}, {7, 2}, {8, -1}};
  for (const auto& c : after) EXPECT_EQ(board.TargetOf(c.r), c.target) << c.r;
  EXPECT_FALSE(board.Award(1));  // never twice
  // Position 3 is just past the last gift, and -1 is what a draw without a target returns.
  EXPECT_FALSE(board.Award(3));
  EXPECT_FALSE(board.Award(-1));
}

TEST_F(MysteryBoardTest, EveryGiftOfABoardIsObtainedExactlyOnce) {
  ResManager* res = ResManager::Instance();
  for (uint32_t seed : {4u, 5u, 6u}) {
    // The wallet is shared by all rounds of the loop, so it is emptied to leave only this board's
    // gold for the comparison.
    res->SpendGold(res->Gold());
    MysteryBoard board(seed);
    board.Build(Pool({10, 1, 1, 30, 5, 2}));
    int expectedGold = 0;
    for (const GiftData& g : board.giftDatas()) expectedGold += g.ConfigItem->Num();
    std::set<int> won;
    for (int draw = 0; draw < 6; ++draw) {
      const int target = board.DrawTarget();
      // Stops the test before a -1 could be used as a position.
      ASSERT_GE(target, 0);
      EXPECT_TRUE(won.insert(target).second) << "gift " << target << " twice";
      EXPECT_TRUE(board.Award(target));
      board.CountDraw();
    }
    EXPECT_EQ(board.Remaining(), 0);
    EXPECT_EQ(board.DrawTarget(), -1);
    EXPECT_EQ(res->Gold(), expectedGold);
  }
}

TEST_F(MysteryBoardTest, DrawsFollowTheLuckWeights) {
  MysteryBoard board(11);
  board.Build(Pool({20, 10, 5, 15}));
  constexpr int kDraws = 10000;
  std::map<int, int> wins;
  // Nothing is awarded here, so the board stays full and each draw has the same odds.
  for (int i = 0; i < kDraws; ++i) ++wins[board.DrawTarget()];
  const double weights[] = {20, 10, 5, 15};
  for (int i = 0; i < 4; ++i) {
    const double p = weights[i] / 50.0;
    // The margin is 4.5 standard deviations of a binomial count. For weight 20, p is 0.4, so 4000
    // wins are expected, give or take about 220.
    EXPECT_NEAR(wins[i], kDraws * p, 4.5 * std::sqrt(kDraws * p * (1 - p))) << i;
  }
  EXPECT_EQ(wins.count(-1), 0u);
}

TEST_F(MysteryBoardTest, TheHighlightSlowsPassByPassUntilItStopsOnTheTarget) {
  MysteryBoard board;
  board.Build(Pool({1, 1, 1, 1, 1, 1}));
  const std::vector<MysteryBoard::Move> moves = board.Plan(2);
  // Two full passes at 0.05 s and 0.17 s, then the third pass stops on the target at 0.29 s.
  ASSERT_EQ(moves.size(), 15u);
  for (size_t i = 0; i < 12; ++i) {
    EXPECT_EQ(moves[i].gift, static_cast<int>(i % 6));
    EXPECT_FALSE(moves[i].award);
    const float interval = i < 6 ? 0.05f : 0.17f;
    // The last gift of a pass is held for two intervals: 0.10 s at move 5 and 0.34 s at move 11.
    EXPECT_NEAR(moves[i].wait, i % 6 == 5 ? 2 * interval : interval, 1e-5f) << i;
  }
  EXPECT_EQ(moves[12].gift, 0);
  EXPECT_NEAR(moves[12].wait, 0.29f, 1e-5f);
  EXPECT_EQ(moves.back().gift, 2);
  EXPECT_TRUE(moves.back().award);

  // Gotten gifts are passed over, and a gotten target plans nothing.
  ASSERT_TRUE(board.Award(0));
  ASSERT_TRUE(board.Award(4));
  const std::vector<MysteryBoard::Move> rest = board.Plan(5);
  for (const auto& m : rest) EXPECT_TRUE(m.gift != 0 && m.gift != 4) << m.gift;
  EXPECT_EQ(rest.back().gift, 5);
  EXPECT_TRUE(rest.back().award);
  EXPECT_TRUE(board.Plan(4).empty());
}

}  // namespace
