/*
 * Animates the position, scale and z angle of a UI element through one shared path. Each mover
 * stores its endpoints in members and hands Animate a step that blends between them; Animate
 * replaces the slot's routine with Run, which feeds the step the curve's value. The three kinds
 * have separate slots and endpoints, so they can overlap. Awake must come first, because anchored
 * placement does nothing until rect_ is cached.
 */
#include "game/ui/uGUIParts.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Time.h"

namespace Korvane {

CROSSWAY_REGISTER_COMPONENT(uGUIParts);

using engine::Vector2;
using engine::Vector3;

void uGUIParts::Awake() {
  rect_ = GetComponent<engine::ui::RectTransform>();
  if (rect_) {
    Vector2 s = rect_->size();
    Width = s.x;
    Height = s.y;
  }
  // Read before Hide, so an override of Hide that changes IsActive has the last word.
  IsActive = gameObject()->activeSelf();
  if (hideOnAwake) Hide();
}

void uGUIParts::Activate() {
  if (!CanActivate()) return;
  // Switched on before the hook, so an OnActivate override can start animations; on an inactive
  // object they would jump to their end.
  gameObject()->SetActive(true);
  OnActivate();
}

void uGUIParts::Deactivate() {
  OnDeactivate();
  gameObject()->SetActive(false);
}

void uGUIParts::SetAnchoredPosition(Vector2 p) {
  if (rect_) rect_->setAnchoredPosition(p);
}
void uGUIParts::SetPosition(Vector3 world) { transform()->setPosition(world); }
void uGUIParts::SetLocalScale(Vector3 s) { transform()->setLocalScale(s); }
void uGUIParts::SetLocalRotation(Vector3 euler) { transform()->setLocalEulerAngles(euler); }
void uGUIParts::SetSize(Vector2 size) {
  if (rect_) rect_->setSize(size);
  Width = size.x;
  Height = size.y;
}
void uGUIParts::SetParent(engine::Transform* parent, bool worldPositionStays) {
  transform()->SetParent(parent, worldPositionStays);
}

float uGUIParts::Evaluate(const engine::AnimationCurve& curve, float rate) {
  return curve.length() == 0 ? rate : curve.Evaluate(rate);
}

// The curve and both functions are taken by value because the routine outlives the call that
// starts it.
engine::Routine uGUIParts::Run(Animation* slot, float duration, engine::AnimationCurve curve,
                               std::function<void(float)> step, Callback done) {
  float timer = 0.0f;
  float rate = 0.0f;
  while (rate < 1.0f) {
    timer += engine::Time::deltaTime();
    // With a duration of 0.25 and frames of 0.1 the rates are 0.4, 0.8 and 1, the last clamped
    // from 1.2, so the end state is always stepped exactly once.
    rate = engine::Mathf::Clamp01(timer / duration);
    step(Evaluate(curve, rate));
    if (rate >= 1.0f) break;
    co_await engine::NextFrame{};
  }
  // Cleared before the callback: afterwards it would wipe the flag of a new animation the callback
  // starts in this slot.
  slot->running = false;
  if (done) done();
}

void uGUIParts::Animate(Animation& slot, float duration, engine::AnimationCurve curve, std::function<void(float)> step,
                        Callback done) {
  StopCoroutine(slot.handle);
  slot.running = false;
  // Zero and negative durations become 0.001, which keeps Run from dividing by zero.
  duration = SafeDuration(duration);
  if (!gameObject()->activeInHierarchy()) {
    // Routines cannot run on an inactive object: show the end state at once.
    step(Evaluate(curve, 1.0f));
    if (done) done();
    return;
  }
  // Set before the start: if the routine finished within StartCoroutine, setting it afterwards
  // would leave it true.
  slot.running = true;
  slot.handle = StartCoroutine(Run(&slot, duration, std::move(curve), std::move(step), std::move(done)));
}

void uGUIParts::MovePosition(Vector2 target, float duration, Callback done) {
  // Without a rect nothing moves, but the time still runs and the callback still comes.
  MovePosition(rect_ ? rect_->anchoredPosition() : Vector2(0.0f), target, duration, movementCurve, std::move(done));
}

void uGUIParts::MovePosition(Vector2 start, Vector2 target, float duration, Callback done) {
  MovePosition(start, target, duration, movementCurve, std::move(done));
}

void uGUIParts::MovePosition(Vector2 start, Vector2 target, float duration, const engine::AnimationCurve& curve,
                             Callback done) {
  moveStart_ = start;
  moveEnd_ = target;
  Animate(moveRoutine_, duration, curve,
          [this](float v) { SetAnchoredPosition(moveStart_ + (moveEnd_ - moveStart_) * v); }, std::move(done));
}

void uGUIParts::ChangeScale(Vector3 target, float duration, Callback done) {
  ChangeScale(target, duration, scaleCurve, std::move(done));
}

void uGUIParts::ChangeScale(Vector3 target, float duration, const engine::AnimationCurve& curve, Callback done) {
  scaleStart_ = transform()->localScale();
  scaleEnd_ = target;
  Animate(scaleRoutine_, duration, curve,
          [this](float v) { transform()->setLocalScale(scaleStart_ + (scaleEnd_ - scaleStart_) * v); }, std::move(done));
}

void uGUIParts::Rotate(Vector3 targetEuler, float duration, Callback done) {
  Rotate(targetEuler, duration, rotationCurve, std::move(done));
}

void uGUIParts::Rotate(Vector3 targetEuler, float duration, const engine::AnimationCurve& curve, Callback done) {
  rotateStart_ = transform()->localEulerAngles();
  // Angles blend as plain numbers, so going from 0 to 360 makes a full turn, with 180 at the curve
  // value 0.5.
  rotateEnd_ = {rotateStart_.x, rotateStart_.y, targetEuler.z};
  Animate(rotateRoutine_, duration, curve,
          [this](float v) { transform()->setLocalEulerAngles(rotateStart_ + (rotateEnd_ - rotateStart_) * v); },
          std::move(done));
}

void uGUIParts::Reflect(engine::FieldVisitor& v) {
  v.Field("hideOnAwake", hideOnAwake);
  v.Field("movementCurve", movementCurve);
  v.Field("scaleCurve", scaleCurve);
  v.Field("rotationCurve", rotationCurve);
}

}  // namespace Korvane
