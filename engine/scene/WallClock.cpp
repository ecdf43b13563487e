/*
 * Returns whole Unix seconds, either from the system clock or, after Simulate, from the given
 * start plus the floored unscaled game time, which World::Frame advances.
 */
#include "engine/scene/WallClock.h"

#include <chrono>
#include <cmath>

#include "engine/scene/Time.h"

namespace engine {

int64_t WallClock::Now() {
  if (simulated_) return start_ + static_cast<int64_t>(std::floor(Time::unscaledTimeAsDouble() - startGameTime_));
  using namespace std::chrono;
  return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

void WallClock::Simulate(int64_t startUnixSeconds) {
  simulated_ = true;
  start_ = startUnixSeconds;
  startGameTime_ = Time::unscaledTimeAsDouble();
}

void WallClock::UseSystemClock() { simulated_ = false; }

}  // namespace engine
