#pragma once
// The base of the animated UI elements: instant placement setters and curve-driven moves,
// scalings and turns that run frame by frame and can call back when done. An animation of one
// kind stops the running one of the same kind. A curve without keys runs linearly.

#include <functional>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/scene/Script.h"
#include "engine/ui/RectTransform.h"

namespace Korvane {

class uGUIParts : public engine::Script<uGUIParts> {
 public:
  using Callback = std::function<void()>;

  float Width = 0.0f;
  float Height = 0.0f;
  bool IsActive = false;
  bool hideOnAwake = false;
  engine::AnimationCurve movementCurve;
  engine::AnimationCurve scaleCurve;
  engine::AnimationCurve rotationCurve;

  /// The creation hook: caches the rect and its size, hides the element if asked to.
  void Awake() override;
  virtual void Show() {}
  virtual void Hide() {}
  virtual void ChangeColor(const engine::Color&) {}
  virtual void Activate();
  virtual bool CanActivate() { return true; }
  virtual void Deactivate();
  virtual void OnActivate() { IsActive = true; }
  virtual void OnDeactivate() { IsActive = false; }

  // Instant.
  void SetAnchoredPosition(engine::Vector2 p);
  void SetPosition(engine::Vector3 world);
  void SetLocalScale(engine::Vector3 s);
  void SetLocalRotation(engine::Vector3 euler);
  void SetSize(engine::Vector2 size);
  void SetParent(engine::Transform* parent, bool worldPositionStays = false);

  // Animated.
  void MovePosition(engine::Vector2 target, float duration, Callback done = {});
  void MovePosition(engine::Vector2 start, engine::Vector2 target, float duration, Callback done = {});
  void MovePosition(engine::Vector2 start, engine::Vector2 target, float duration, const engine::AnimationCurve& curve,
                    Callback done = {});
  void ChangeScale(engine::Vector3 target, float duration, Callback done = {});
  void ChangeScale(engine::Vector3 target, float duration, const engine::AnimationCurve& curve, Callback done = {});
  /// Only the z angle of the target is used; x and y stay as they are.
  void Rotate(engine::Vector3 targetEuler, float duration, Callback done = {});
  void Rotate(engine::Vector3 targetEuler, float duration, const engine::AnimationCurve& curve, Callback done = {});

  engine::ui::RectTransform* rect() const { return rect_.get(); }
  bool isMoving() const { return moveRoutine_.running; }
  bool isScaling() const { return scaleRoutine_.running; }
  bool isRotating() const { return rotateRoutine_.running; }

  void OnDisable() override { moveRoutine_.running = scaleRoutine_.running = rotateRoutine_.running = false; }
  void Reflect(engine::FieldVisitor& v) override;

 protected:
  static float Evaluate(const engine::AnimationCurve& curve, float rate);
  static float SafeDuration(float d) { return d > 0.0f ? d : 0.001f; }
  struct Animation {
    engine::RoutineHandle handle;
    bool running = false;
  };
  /// Runs `step(curveValue)` each frame over the duration, then `done`.
  void Animate(Animation& slot, float duration, engine::AnimationCurve curve,
                                std::function<void(float)> step, Callback done);

  engine::Ref<engine::ui::RectTransform> rect_;
  engine::Vector2 moveStart_{0.0f}, moveEnd_{0.0f};
  engine::Vector3 scaleStart_{1.0f}, scaleEnd_{1.0f};
  engine::Vector3 rotateStart_{0.0f}, rotateEnd_{0.0f};
  Animation moveRoutine_, scaleRoutine_, rotateRoutine_;

 private:
  engine::Routine Run(Animation* slot, float duration, engine::AnimationCurve curve,
                      std::function<void(float)> step, Callback done);
};

}  // namespace Korvane
