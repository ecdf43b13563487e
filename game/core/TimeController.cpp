/*
 * Holds the current time scale and writes it to the engine through Apply, which the changing
 * methods end with. A fade is a coroutine that rewrites the same value each frame from startScale,
 * endScale and the optional curve. The handle cor marks a fade under way, so starting another or
 * setting a scale directly first stops the old one.
 */
#include "game/core/TimeController.h"

#include <algorithm>

#include "engine/core/Math.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Time.h"
#include "game/core/GameStructure.h"

CROSSWAY_REGISTER_COMPONENT(Korvane::TimeController);

namespace Korvane {

void TimeController::Awake() {
  // A duplicate that is about to be destroyed must not reset the scale of the live controller.
  if (!CheckInstance()) return;
  SetParent(GameStructure::Type::Common);
  currentTimeScale = baseTimeScale;
  Apply();
}

void TimeController::Reflect(engine::FieldVisitor& v) {
  v.Field("baseTimeScale", baseTimeScale);
  v.Field("fadeCurve", fadeCurve);
}

void TimeController::Apply() { engine::Time::setTimeScale(currentTimeScale); }

void TimeController::StopFade() {
  if (cor) StopCoroutine(cor);
  cor = {};
}

void TimeController::ResetTimeScale() { UpdateTimeScale(baseTimeScale); }

void TimeController::UpdateTimeScale(float timeScale) {
  StopFade();
  currentTimeScale = timeScale;
  Apply();
}

void TimeController::SyncTimeScale() { Apply(); }

void TimeController::SlowTimeScale(float decrement) {
  currentTimeScale = std::max(currentTimeScale - decrement, kMinimumTimeScale);
  Apply();
}

void TimeController::RapidTimeScale(float increment) {
  currentTimeScale += increment;
  Apply();
}

void TimeController::FadeTimer(float endTimeScale, float duration, std::function<void()> onFinish) {
  FadeTimer(currentTimeScale, endTimeScale, duration, std::move(onFinish));
}

void TimeController::FadeTimer(float startTimeScale, float endTimeScale, float duration,
                               std::function<void()> onFinish) {
  startScale = startTimeScale;
  endScale = endTimeScale;
  StopFade();
  cor = StartCoroutine(Fade(duration, std::move(onFinish)));
}

engine::Routine TimeController::Fade(float duration, std::function<void()> onFinish) {
  float timer = 0.0f;
  while (true) {
    timer += engine::Time::unscaledDeltaTime();
    // A duration of zero or less jumps straight to the end. With a duration of 2 and 0.5 seconds
    // passed, raw is 0.25, so a fade from 1 to 0.2 without a curve stands at 0.8.
    const float raw = duration > 0.0f ? engine::Mathf::Clamp01(timer / duration) : 1.0f;
    const float rate = fadeCurve.length() > 0 ? fadeCurve.Evaluate(raw) : raw;
    currentTimeScale = engine::Mathf::Lerp(startScale, endScale, rate);
    Apply();
    co_await engine::NextFrame{};
    if (raw >= 1.0f) break;
  }
  // Cleared before the callback, so a fade started inside onFinish keeps its own handle.
  cor = {};
  if (onFinish) onFinish();
}

}  // namespace Korvane
