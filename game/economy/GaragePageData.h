#pragma once
// One garage page.

#include <optional>
#include <vector>

#include "game/economy/GarageCarData.h"

struct GaragePageData {
  int Id = 0;
  /// Owned cars needed to open the page.
  int RequireCar = 0;
  bool IsOpened = false;
  /// The page's cars in table order; absent while the page is locked.
  std::optional<std::vector<GarageCarData>> CarDataList;
};
