#pragma once
// One row of the garage reward list.

#include <memory>

#include "game/config/ConfigGarageRewardItem.h"

struct GarageRewardData {
  std::shared_ptr<const ConfigGarageRewardItem> configItem;
  /// Claimed already.
  bool isCompleted = false;
};
