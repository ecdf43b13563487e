#pragma once
// Keeper of the global time scale: every change of the game's pace goes through here, including
// fades, which run on unscaled time so that they keep their pace while the game slows.

#include <functional>

#include "engine/core/AnimationCurve.h"
#include "engine/scene/Routine.h"
#include "game/core/SceneSingleton.h"

namespace Korvane {

class TimeController : public SceneSingleton<TimeController> {
 public:
  static constexpr float kMinimumTimeScale = 0.01f;

  void Awake() override;
  void Reflect(engine::FieldVisitor& v) override;

  void ResetTimeScale();
  /// Stops a running fade and applies the scale.
  void UpdateTimeScale(float timeScale);
  void SyncTimeScale();
  /// Slower by `decrement`, but never below 0.01.
  void SlowTimeScale(float decrement);
  void RapidTimeScale(float increment);
  void FadeTimer(float endTimeScale, float duration, std::function<void()> onFinish = {});
  void FadeTimer(float startTimeScale, float endTimeScale, float duration, std::function<void()> onFinish);

  bool IsFading() const { return static_cast<bool>(cor); }

  float baseTimeScale = 1.0f;
  float currentTimeScale = 1.0f;
  float startScale = 1.0f;
  float endScale = 1.0f;
  /// Shapes the fade when it has keys.
  engine::AnimationCurve fadeCurve;

 private:
  void Apply();
  void StopFade();
  engine::Routine Fade(float duration, std::function<void()> onFinish);

  engine::RoutineHandle cor;
};

}  // namespace Korvane
