/*
 * Performs the zooms and the shake on a target camera. A zoom runs as a routine that changes the
 * field of view frame by frame in unscaled time, while the shake only stores its settings when
 * played and moves its own transform in LateUpdate by engine::Time::time(). Playing again replaces
 * the zoom running on that component, or restarts the shake with new settings.
 */
#include "game/presentation/camera/CameraFunction.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"

namespace Korvane {

CROSSWAY_REGISTER_COMPONENT(CameraFunction);
CROSSWAY_REGISTER_COMPONENT(ZoomIn);
CROSSWAY_REGISTER_COMPONENT(ZoomOut);
CROSSWAY_REGISTER_COMPONENT(Shake);

// A camera that is already set wins, then the main camera, then one on the same object. The
// subclasses call this first because they read the field of view from the result.
void CameraFunction::OnCreate() {
  if (!targetCamera) targetCamera = engine::Camera::main();
  if (!targetCamera) targetCamera = GetComponent<engine::Camera>();
}

void CameraFunction::Reflect(engine::FieldVisitor& v) {
  v.Field("functionType", functionType);
  v.Field("targetCamera", targetCamera);
}

void CameraAnimationFunction::StopAction() {
  StopCoroutine(cor);
  cor = {};
}

void CameraAnimationFunction::Run(float duration, std::function<void(float)> step) {
  // The earlier routine is stopped first, so two animations of one component never write the same
  // value.
  StopAction();
  cor = StartCoroutine(Animate(duration, std::move(step)));
}

// The rate is clamped, so the last step gets exactly 1, or the curve's value at 1. A duration of
// zero or less gives a single step at that end.
engine::Routine CameraAnimationFunction::Animate(float duration, std::function<void(float)> step) {
  float elapsed = 0.0f;
  float rate = 0.0f;
  while (rate < 1.0f) {
    elapsed += engine::Time::unscaledDeltaTime();
    rate = duration > 0.0f ? engine::Mathf::Clamp01(elapsed / duration) : 1.0f;
    step(useAnimationCurve ? animationCurve.Evaluate(rate) : rate);
    co_await engine::NextFrame{};
  }
  // Cleared before FinishAnimation, so an override sees IsAnimating() false and can start a new
  // run whose handle is not wiped afterwards.
  cor = {};
  FinishAnimation();
}

void CameraAnimationFunction::Reflect(engine::FieldVisitor& v) {
  CameraFunction::Reflect(v);
  v.Field("useAnimationCurve", useAnimationCurve);
  v.Field("animationCurve", animationCurve);
}

void ZoomFunction::PlayAction(const std::vector<float>& conditions) {
  if (conditions.size() < 2 || !targetCamera) return;
  const float from = targetCamera->fieldOfView();
  const float to = conditions[1];
  // Checked before the ends are taken over, so that a running zoom keeps its own ends.
  if (from == to) return;
  startSize = from;
  endSize = to;
  // The ends are captured by value, so later writes to startSize or endSize don't bend a running
  // zoom. From 60 to 40 over 0.5 s without a curve, the view is 50 at 0.25 s. The unclamped lerp
  // lets a curve overshoot the ends.
  Run(conditions[0], [this, from, to](float rate) {
    if (targetCamera) targetCamera->setFieldOfView(engine::Mathf::LerpUnclamped(from, to, rate));
  });
}

void ZoomFunction::Reflect(engine::FieldVisitor& v) {
  CameraAnimationFunction::Reflect(v);
  v.Field("startSize", startSize);
  v.Field("endSize", endSize);
}

void ZoomIn::OnCreate() {
  CameraFunction::OnCreate();
  functionType = CameraFunctionType::ZOOM_IN;
  if (targetCamera) startSize = targetCamera->fieldOfView();
}

void ZoomOut::OnCreate() {
  CameraFunction::OnCreate();
  functionType = CameraFunctionType::ZOOM_OUT;
  if (targetCamera) endSize = targetCamera->fieldOfView();
}

void Shake::OnCreate() {
  CameraFunction::OnCreate();
  functionType = CameraFunctionType::SHAKE;
}

void Shake::PlayAction(const std::vector<float>& conditions) {
  if (conditions.size() != 2) {
    engine::Log::Error("error. wrong the amount of this parameter");
    return;
  }
  isShaking = true;
  shakeSize = conditions[0];
  shakeDuration = conditions[1];
  shakeFinishTime = engine::Time::time() + shakeDuration;
}

// The shake fades linearly: with size 0.7 and duration 0.5, 0.25 s before the end the offset has a
// length of 0.35.
void Shake::LateUpdate() {
  const float now = engine::Time::time();
  if (isShaking && shakeFinishTime < now) isShaking = false;
  engine::Transform* t = transform();
  engine::Vector3 offset{0.0f};
  if (isShaking) {
    const float left = shakeDuration > 0.0f ? engine::Mathf::Clamp01((shakeFinishTime - now) / shakeDuration) : 0.0f;
    offset = shakeSize * engine::Random::onUnitSphere() * left;
  }
  if (offset == prevShake) return;  // at rest nothing moves, so the transform is left untouched
  // Last frame's offset is taken out before the new one goes in, so movement by other code is kept
  // and the shake leaves no drift. After the end the offset is zero, which removes the last one.
  t->setPosition(t->position() - prevShake + offset);
  prevShake = offset;
}

void Shake::Reflect(engine::FieldVisitor& v) {
  CameraFunction::Reflect(v);
  v.Field("prevShake", prevShake);
  v.Field("shakeSize", shakeSize);
  v.Field("isShaking", isShaking);
  v.Field("shakeFinishTime", shakeFinishTime);
  v.Field("shakeDuration", shakeDuration);
}

}  // namespace Korvane
