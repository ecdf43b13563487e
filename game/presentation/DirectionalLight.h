/*
 * A component that drives one light, with overloads from an instant change to a curved fade with a
 * callback. The fade's state lives in the fields below, so a new fade replaces the one before.
 */
#pragma once
// Sets or fades the intensity of the light on the same object, on unscaled time.

#include <functional>

#include "engine/core/AnimationCurve.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Script.h"

namespace engine {
class Light;
}

class DirectionalLight : public engine::Script<DirectionalLight> {
 public:
  using Finish = std::function<void()>;

  void Awake() override;

  void UpdateIntensity(float idealValue);
  void UpdateIntensity(float idealValue, float duration);
  // The curve turns progress from 0 to 1 into the blend between start and end; onFinish runs only
  // if the fade completes.
  void UpdateIntensity(const engine::AnimationCurve& animationCurve, float idealValue, float duration,
                       Finish onFinish = {});
  void UpdateIntensity(float startValue, float idealValue, float duration, Finish onFinish = {});

  engine::Light* MyLight() const { return myLight.get(); }

  void Reflect(engine::FieldVisitor& v) override;

 private:
  // A null curve means a straight line.
  void Begin(const engine::AnimationCurve* curve, float idealValue, float duration, Finish onFinish);
  engine::Routine DoIntensity(engine::AnimationCurve curve, bool hasCurve, float duration, Finish onFinish);

  // Copying yields an empty handle and assignment keeps the present one, so a copied component
  // cannot stop the fade of its source.
  struct OwnHandle {
    engine::RoutineHandle handle;
    OwnHandle() = default;
    OwnHandle(const OwnHandle&) {}
    OwnHandle& operator=(const OwnHandle&) { return *this; }
  };

  engine::Ref<engine::Light> myLight;
  float startValue = 0.0f;
  float endValue = 0.0f;
  OwnHandle intensityCor;
};
