#pragma once
// One car on a garage page.

#include <memory>
#include <optional>
#include <set>

#include "game/config/ConfigVehicleSortItem.h"

struct GarageCarData {
  std::shared_ptr<const ConfigVehicleSortItem> ConfigItem;
  bool HasCar = false;
  /// The unlocked skins; absent when the car is not owned.
  std::optional<std::set<int>> Skins;
};
