/*
 * Puts the clocks and settings back to the starting values their declarations give them.
 */
#include "engine/scene/Time.h"

namespace engine {

void Time::Reset() {
  time_ = unscaledTime_ = fixedTime_ = 0.0;
  deltaTime_ = unscaledDeltaTime_ = 0.0f;
  fixedDeltaTime_ = 0.02f;
  timeScale_ = 1.0f;
  maximumDeltaTime_ = 1.0f / 3.0f;
  frameCount_ = 0;
  targetFrameRate_ = -1;
  inFixedStep_ = false;
}

}  // namespace engine
