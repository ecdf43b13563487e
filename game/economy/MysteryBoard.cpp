/*
 * Fills a board from the luck-box rows and draws its gifts by running weights. A draw goes through
 * DrawTarget, which picks an index, Plan, which turns it into timed highlights, and Award, which
 * marks and credits the gift. Picking does not mark anything, so Award must come before the next
 * draw or the same gift can be drawn again.
 */
#include "game/economy/MysteryBoard.h"

#include <algorithm>

#include "game/economy/ShopBook.h"

void MysteryBoard::Build(const ConfigBonusPoolItem::Pool& rows) {
  giftDatas_.clear();
  lotteryCount_ = 0;
  const ConfigBonusPoolItem::Pool pool = ConfigBonusPoolItem::PoolOf(rows, &ConfigBonusPoolItem::LuckBox);
  if (pool.size() <= static_cast<size_t>(kGiftCount)) {
    for (const auto& row : pool) giftDatas_.push_back({row, false, 0});
    return;
  }
  std::vector<int> picked;
  // Repeated picks are thrown away; the loop ends because the pool holds more than six rows here.
  while (picked.size() < static_cast<size_t>(kGiftCount)) {
    const int i = Range(0, static_cast<int>(pool.size()));
    if (std::find(picked.begin(), picked.end(), i) == picked.end()) picked.push_back(i);
  }
  for (int i : picked) giftDatas_.push_back({pool[static_cast<size_t>(i)], false, 0});
}

int MysteryBoard::Range(int min, int max) {
  if (max <= min) return min;
  return std::uniform_int_distribution<int>(min, max - 1)(rng_);
}

int MysteryBoard::Remaining() const {
  return static_cast<int>(
      std::count_if(giftDatas_.begin(), giftDatas_.end(), [](const GiftData& g) { return !g.HasGotten; }));
}

int MysteryBoard::AssignWeights() {
  int total = 0;
  for (GiftData& g : giftDatas_) {
    if (g.HasGotten) continue;
    // Negative weights count as 0. Weights 10, 20 and 30 with the second gotten give running
    // values 10 and 40, so r from 11 to 40 lands on the third.
    total += std::max(0, g.ConfigItem ? g.ConfigItem->LuckBox() : 0);
    g.WeightValue = total;
  }
  return total;
}

int MysteryBoard::TargetOf(int r) const {
  for (size_t i = 0; i < giftDatas_.size(); ++i)
    if (!giftDatas_[i].HasGotten && giftDatas_[i].WeightValue >= r) return static_cast<int>(i);
  return -1;
}

int MysteryBoard::DrawTarget() {
  const int total = AssignWeights();
  if (Remaining() == 0 || total <= 0) return -1;
  // Range leaves out its upper end, hence total + 1. Starting at 1 keeps a gift of weight 0 from
  // being hit.
  return TargetOf(Range(1, total + 1));
}

std::vector<MysteryBoard::Move> MysteryBoard::Plan(int target) const {
  std::vector<Move> moves;
  // A gotten target is refused because the passes below skip it and would never end.
  if (target < 0 || target >= static_cast<int>(giftDatas_.size()) || giftDatas_[static_cast<size_t>(target)].HasGotten)
    return moves;
  int steps = 0;
  for (;;) {
    // The interval is fixed for a pass and grows with the steps made: six gifts give 0.05, 0.17
    // and 0.29, so the third pass stops at the target.
    const float interval = 0.03f + 0.02f * static_cast<float>(steps + 1);
    for (size_t i = 0; i < giftDatas_.size(); ++i) {
      if (giftDatas_[i].HasGotten) continue;
      if (interval >= 0.2f - 1e-6f && static_cast<int>(i) == target) {
        moves.push_back({static_cast<int>(i), 0.0f, true});
        return moves;
      }
      moves.push_back({static_cast<int>(i), interval, false});
      ++steps;
    }
    // The pause after a pass's last gift.
    if (!moves.empty()) moves.back().wait += interval;
  }
}

bool MysteryBoard::Award(int gift) {
  if (gift < 0 || gift >= static_cast<int>(giftDatas_.size())) return false;
  GiftData& g = giftDatas_[static_cast<size_t>(gift)];
  if (g.HasGotten || !g.ConfigItem) return false;
  g.HasGotten = true;
  ShopBook::Credit(g.ConfigItem->Prop(), g.ConfigItem->Num());
  return true;
}
