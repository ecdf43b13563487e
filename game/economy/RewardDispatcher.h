#pragma once
// Pays a reward of a kind and an amount: resources to the wallet, props to the prop stock. The
// one place that maps a kind onto its credit, for tasks, achievements and prizes alike.

#include "game/economy/PropType.h"

class RewardDispatcher {
 public:
  /// One of the seven kinds that can be paid.
  static bool IsReward(int kind);
  /// Credits `amount` of the kind; false, paying nothing, for any other number.
  static bool Give(int kind, int amount);
  static bool Give(PropType kind, int amount) { return Give(static_cast<int>(kind), amount); }
};
