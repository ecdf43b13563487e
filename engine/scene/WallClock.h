#pragma once
// The wall clock the game reads (oil recovery, daily resets, login days). Headless runs start it at
// a given instant and advance it with simulated time, so a run repeats to the byte.

#include <cstdint>

namespace engine {

class WallClock {
 public:
  /// Unix seconds now.
  static int64_t Now();
  /// From now on, Now() = start + unscaled game time elapsed since this call.
  static void Simulate(int64_t startUnixSeconds);
  static void UseSystemClock();
  static bool simulated() { return simulated_; }

 private:
  static inline bool simulated_ = false;
  static inline int64_t start_ = 0;
  static inline double startGameTime_ = 0.0;
};

}  // namespace engine
