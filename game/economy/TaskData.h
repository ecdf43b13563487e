#pragma once
// One row of the task list.

#include <memory>

#include "game/config/ConfigTaskItem.h"

struct TaskData {
  /// The claim button of a row.
  enum class State { Unreceivable = 0, Receivable = 1, Received = 2 };

  std::shared_ptr<const ConfigTaskItem> configItem;
  int cur = 0;
  bool isReceived = false;

  State state() const {
    if (isReceived) return State::Received;
    return configItem && cur >= configItem->Value() ? State::Receivable : State::Unreceivable;
  }
};
