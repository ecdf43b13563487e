/*
 * Keeps one global set of clocks and settings as static members. Settings change through the
 * setters here, while the clocks are advanced by World, which is a friend. The readers of scaled
 * time switch to the fixed clock while inFixedStep_ is set, so the same call can give different
 * answers inside and outside a fixed step.
 */
#pragma once
// Frame time. Scaled time stops at a time scale of 0; unscaled time always runs. Inside the
// fixed step, deltaTime reads the fixed step length.

#include <cstdint>

namespace engine {

class Time {
 public:
  static float time() { return static_cast<float>(inFixedStep_ ? fixedTime_ : time_); }
  // Prefer this for due times: near 100000 seconds a float moves in steps of about 0.008 s.
  static double timeAsDouble() { return inFixedStep_ ? fixedTime_ : time_; }
  static float deltaTime() { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
  static float unscaledTime() { return static_cast<float>(unscaledTime_); }
  static double unscaledTimeAsDouble() { return unscaledTime_; }
  static float unscaledDeltaTime() { return unscaledDeltaTime_; }
  static float realtimeSinceStartup() { return static_cast<float>(unscaledTime_); }
  static float fixedTime() { return static_cast<float>(fixedTime_); }
  static float fixedDeltaTime() { return fixedDeltaTime_; }
  // Kept above zero, so that steps of this length can make progress; 0 or a negative value becomes
  // 0.0001.
  static void setFixedDeltaTime(float v) { fixedDeltaTime_ = v > 0.0001f ? v : 0.0001f; }
  static float timeScale() { return timeScale_; }
  // Negative scales become 0, so scaled time can stop but not be set to run backward.
  static void setTimeScale(float v) { timeScale_ = v < 0.0f ? 0.0f : v; }
  static float maximumDeltaTime() { return maximumDeltaTime_; }
  static void setMaximumDeltaTime(float v) { maximumDeltaTime_ = v; }
  static int frameCount() { return frameCount_; }
  static int targetFrameRate() { return targetFrameRate_; }
  static void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
  static bool inFixedTimeStep() { return inFixedStep_; }

  /// Back to the first frame (a fresh world, a test).
  static void Reset();

 private:
  friend class World;
  static inline double time_ = 0.0;
  static inline double unscaledTime_ = 0.0;
  static inline double fixedTime_ = 0.0;
  static inline float deltaTime_ = 0.0f;
  static inline float unscaledDeltaTime_ = 0.0f;
  static inline float fixedDeltaTime_ = 0.02f;
  static inline float timeScale_ = 1.0f;
  static inline float maximumDeltaTime_ = 1.0f / 3.0f;
  static inline int frameCount_ = 0;
  static inline int targetFrameRate_ = -1;
  static inline bool inFixedStep_ = false;
};

}  // namespace engine
