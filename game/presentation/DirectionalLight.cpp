/*
 * Changes a light's intensity at once or over several frames. The timed overloads meet in Begin,
 * which records both end values and replaces the running DoIntensity routine with a new one, so
 * there is one fade at a time.
 */
#include "game/presentation/DirectionalLight.h"

#include "engine/render/Light.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Time.h"

void DirectionalLight::Awake() { myLight = GetComponent<engine::Light>(); }

void DirectionalLight::UpdateIntensity(float idealValue) {
  if (auto* light = myLight.get()) light->setIntensity(idealValue);
}

void DirectionalLight::UpdateIntensity(float idealValue, float duration) {
  Begin(nullptr, idealValue, duration, {});
}

void DirectionalLight::UpdateIntensity(const engine::AnimationCurve& animationCurve, float idealValue, float duration,
                                       Finish onFinish) {
  Begin(&animationCurve, idealValue, duration, std::move(onFinish));
}

void DirectionalLight::UpdateIntensity(float start, float idealValue, float duration, Finish onFinish) {
  // Set first because Begin reads the light's present intensity as its starting point.
  UpdateIntensity(start);
  Begin(nullptr, idealValue, duration, std::move(onFinish));
}

void DirectionalLight::Begin(const engine::AnimationCurve* curve, float idealValue, float duration, Finish onFinish) {
  // Without a light no fade starts, and onFinish is not called.
  if (!myLight) return;
  // Keeps the division by duration in DoIntensity away from zero.
  if (duration <= 0.0f) duration = 0.001f;
  startValue = myLight->intensity();
  endValue = idealValue;
  // The old fade must end here: both routines would write the same light from the same shared end
  // values. Its onFinish is dropped with it.
  StopCoroutine(intensityCor.handle);
  intensityCor.handle = StartCoroutine(
      DoIntensity(curve ? *curve : engine::AnimationCurve(), curve != nullptr, duration, std::move(onFinish)));
}

// Curve and callback are taken by value since the routine outlives the call that started it.
engine::Routine DirectionalLight::DoIntensity(engine::AnimationCurve curve, bool hasCurve, float duration,
                                              Finish onFinish) {
  float elapsed = 0.0f;
  float rate = 0.0f;
  while (rate < 1.0f) {
    elapsed += engine::Time::unscaledDeltaTime();
    rate = engine::Mathf::Clamp01(elapsed / duration);
    float t = hasCurve ? curve.Evaluate(rate) : rate;
    // Fading from 1 to 0 over 0.2 s, 0.05 s in gives a rate of 0.25 and an intensity of 0.75.
    if (auto* light = myLight.get()) light->setIntensity(engine::Mathf::Lerp(startValue, endValue, t));
    co_await engine::NextFrame{};
  }
  if (onFinish) onFinish();
}

void DirectionalLight::Reflect(engine::FieldVisitor& v) {
  v.Field("myLight", myLight);
  v.Field("startValue", startValue);
  v.Field("endValue", endValue);
}

CROSSWAY_REGISTER_COMPONENT(DirectionalLight);
