#pragma once
// The one seeded generator of the game. Integer ranges exclude the upper bound; float ranges
// include both bounds. A fixed algorithm (xorshift128) keeps runs identical on every platform.

#include <cstdint>

#include "engine/core/Math.h"

namespace engine {

class Random {
 public:
  static void InitState(uint32_t seed);
  /// Uniform in [min, max); min when max <= min.
  static int Range(int min, int max);
  /// Uniform in [min, max] (either order).
  static float Range(float min, float max);
  /// Uniform in [0, 1].
  static float value();
  /// Uniform point in the unit sphere / on the unit circle's disc.
  static Vector3 insideUnitSphere();
  static Vector2 insideUnitCircle();
  static Vector3 onUnitSphere();

  struct State {
    uint32_t x, y, z, w;
  };
  static State state();
  static void setState(const State& s);

 private:
  static uint32_t Next();
};

}  // namespace engine
