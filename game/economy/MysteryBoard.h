#pragma once
// The mystery award's board: up to six gifts of the bonus pool's luck-box rows, drawn one after
// another until all are gotten. Each draw lands by weight on a gift not yet gotten, so no gift is
// given twice; the window only animates what the board decides.

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "game/config/ConfigBonusPoolItem.h"

struct GiftData {
  std::shared_ptr<const ConfigBonusPoolItem> ConfigItem;
  bool HasGotten = false;
  int WeightValue = 0;
};

class MysteryBoard {
 public:
  static constexpr int kGiftCount = 6;

  /// One highlight of the draw animation: the gift lit, then the wait before the next move (a
  /// final move awards its gift and has no wait).
  struct Move {
    int gift = 0;
    float wait = 0.0f;
    bool award = false;
  };

  /// The board draws with a generator of its own, so that opening it leaves the game's random
  /// sequence (traffic, placements) as it was.
  explicit MysteryBoard(uint32_t seed = 1) : rng_(seed) {}

  /// A new board: every luck-box row when there are at most six, else six distinct ones
  /// picked at random, in the order picked.
  void Build(const ConfigBonusPoolItem::Pool& rows);

  const std::vector<GiftData>& giftDatas() const { return giftDatas_; }
  int lotteryCount() const { return lotteryCount_; }
  int Remaining() const;

  /// Running weights over the gifts not yet gotten, in board order; the total.
  int AssignWeights();
  /// The first gift not yet gotten whose running weight reaches r (1..total); -1 if none.
  int TargetOf(int r) const;
  /// The target of the next draw by weight, -1 when no gift is left.
  int DrawTarget();

  /// The highlight moves that lead to `target`: passes over the gifts not yet gotten, each
  /// pass slower, until a pass slow enough (0.2 s a step) reaches the target.
  std::vector<Move> Plan(int target) const;

  /// Marks a gift gotten and credits it, saved at once; false (nothing paid) if it was gotten
  /// already or is not on the board.
  bool Award(int gift);
  /// One draw is over.
  void CountDraw() { ++lotteryCount_; }

 private:
  /// Uniform in [min, max).
  int Range(int min, int max);

  std::vector<GiftData> giftDatas_;
  int lotteryCount_ = 0;
  std::mt19937 rng_;
};
