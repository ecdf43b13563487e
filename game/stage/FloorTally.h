#pragma once
// How many floors of each kind the player's car has passed in this process, across scene
// reloads: what a run report's floorsPassed reads.

#include <array>
#include <map>
#include <string>

#include "game/stage/LineType.h"

class FloorTally {
 public:
  static void Count(LineType type) {
    const auto i = static_cast<size_t>(type);
    if (i < counts().size()) ++counts()[i];
  }
  static int Passed(LineType type) {
    const auto i = static_cast<size_t>(type);
    return i < counts().size() ? counts()[i] : 0;
  }
  /// Line type name to count, the kinds never passed left out.
  static std::map<std::string, int> ByName() {
    std::map<std::string, int> out;
    for (const auto& n : engine::EnumNames<LineType>::values)
      if (int c = Passed(n.value)) out[n.name] = c;
    return out;
  }
  static void Reset() { counts().fill(0); }

 private:
  static constexpr size_t kKinds = static_cast<size_t>(LineType::MovableBridge) + 1;
  static std::array<int, kKinds>& counts() {
    static std::array<int, kKinds> c{};
    return c;
  }
};
