#pragma once
// Making tweens. Each maker registers the tween with the TweenSystem of the target's world (or
// the current world) and hands back a reference for chained settings:
//
//   Tweens::LocalMove(t, {0, -500, 0}, 1.0f).SetRelative().SetEase(Ease::OutBack);
//   Tweens::LocalRotate(circle, {0, 0, 360}, 2.0f, RotateMode::FastBeyond360)
//       .SetRelative().SetEase(Ease::Linear).SetLoops(-1, LoopType::Incremental);
//   auto seq = Tweens::NewSequence();
//   seq.Append(Tweens::Scale(dot, 1.3f, 1.0f)).Append(Tweens::Scale(dot, 1.0f, 1.0f)).SetLoops(-1);
//
// Tweens run with OutQuad unless given an ease.

#include <functional>
#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace engine {

class Transform;
class World;

enum class RotateMode {
  Fast,           // each Euler angle takes its shortest way to the end
  FastBeyond360,  // the angles run exactly from start to end, whole turns included
};

/// A handle on a tween; every call does nothing once the tween is dead.
template <class Self>
class TweenHandle {
 public:
  Self& SetEase(Ease e) { return Do([&](Tween& t) { t.SetEase(e); }); }
  Self& SetEase(Ease e, float overshoot) { return Do([&](Tween& t) { t.SetEase(e, overshoot); }); }
  Self& SetEase(const AnimationCurve& c) { return Do([&](Tween& t) { t.SetEase(c); }); }
  Self& SetDelay(float s) { return Do([&](Tween& t) { t.SetDelay(s); }); }
  Self& SetLoops(int loops, LoopType type = LoopType::Restart) { return Do([&](Tween& t) { t.SetLoops(loops, type); }); }
  Self& SetRelative(bool r = true) { return Do([&](Tween& t) { t.SetRelative(r); }); }
  Self& SetUnscaledTime(bool u = true) { return Do([&](Tween& t) { t.SetUnscaledTime(u); }); }
  Self& SetAutoKill(bool k) { return Do([&](Tween& t) { t.SetAutoKill(k); }); }
  Self& SetTarget(const Object* o) { return Do([&](Tween& t) { t.SetTarget(o); }); }
  Self& SetId(const void* id) { return Do([&](Tween& t) { t.SetId(id); }); }
  Self& OnStart(Tween::Callback c) { return Do([&](Tween& t) { t.OnStart(std::move(c)); }); }
  Self& OnUpdate(Tween::Callback c) { return Do([&](Tween& t) { t.OnUpdate(std::move(c)); }); }
  Self& OnStepComplete(Tween::Callback c) { return Do([&](Tween& t) { t.OnStepComplete(std::move(c)); }); }
  Self& OnComplete(Tween::Callback c) { return Do([&](Tween& t) { t.OnComplete(std::move(c)); }); }
  Self& OnKill(Tween::Callback c) { return Do([&](Tween& t) { t.OnKill(std::move(c)); }); }
  Self& Pause() { return Do([](Tween& t) { t.Pause(); }); }
  Self& Play() { return Do([](Tween& t) { t.Play(); }); }
  Self& Restart() { return Do([](Tween& t) { t.Restart(); }); }
  Self& Complete() { return Do([](Tween& t) { t.Complete(); }); }
  void Kill(bool complete = false) {
    if (tween_) tween_->Kill(complete);
  }

  bool isActive() const { return tween_ && tween_->isActive(); }
  bool isPlaying() const { return tween_ && tween_->isPlaying(); }
  Tween* get() const { return tween_.get(); }
  Tween* operator->() const { return tween_.get(); }
  const std::shared_ptr<Tween>& shared() const { return tween_; }
  explicit operator bool() const { return isActive(); }

 protected:
  TweenHandle() = default;
  explicit TweenHandle(std::shared_ptr<Tween> t) : tween_(std::move(t)) {}
  template <class F>
  Self& Do(F&& f) {
    if (tween_ && tween_->isActive()) f(*tween_);
    return static_cast<Self&>(*this);
  }
  std::shared_ptr<Tween> tween_;
};

class TweenRef : public TweenHandle<TweenRef> {
 public:
  TweenRef() = default;
  explicit TweenRef(std::shared_ptr<Tween> t) : TweenHandle(std::move(t)) {}
};

class SequenceRef : public TweenHandle<SequenceRef> {
 public:
  SequenceRef() = default;
  explicit SequenceRef(std::shared_ptr<Sequence> s) : TweenHandle(s), sequence_(std::move(s)) {}

  SequenceRef& Append(const TweenRef& t) { return Seq([&](Sequence& s) { s.Append(t.shared()); }); }
  SequenceRef& Append(const SequenceRef& t) { return Seq([&](Sequence& s) { s.Append(t.shared()); }); }
  SequenceRef& Join(const TweenRef& t) { return Seq([&](Sequence& s) { s.Join(t.shared()); }); }
  SequenceRef& Join(const SequenceRef& t) { return Seq([&](Sequence& s) { s.Join(t.shared()); }); }
  SequenceRef& Insert(float at, const TweenRef& t) { return Seq([&](Sequence& s) { s.Insert(at, t.shared()); }); }
  SequenceRef& Insert(float at, const SequenceRef& t) { return Seq([&](Sequence& s) { s.Insert(at, t.shared()); }); }
  SequenceRef& Prepend(const TweenRef& t) { return Seq([&](Sequence& s) { s.Prepend(t.shared()); }); }
  SequenceRef& AppendInterval(float seconds) { return Seq([&](Sequence& s) { s.AppendInterval(seconds); }); }
  SequenceRef& AppendCallback(Tween::Callback c) { return Seq([&](Sequence& s) { s.AppendCallback(std::move(c)); }); }
  SequenceRef& InsertCallback(float at, Tween::Callback c) {
    return Seq([&](Sequence& s) { s.InsertCallback(at, std::move(c)); });
  }

 private:
  template <class F>
  SequenceRef& Seq(F&& f) {
    if (sequence_ && sequence_->isActive()) f(*sequence_);
    return *this;
  }
  std::shared_ptr<Sequence> sequence_;
};

namespace Tweens {

// Transforms: the transform is the tween's target.
TweenRef Move(Transform* t, const Vector3& end, float duration);
TweenRef LocalMove(Transform* t, const Vector3& end, float duration);
TweenRef Scale(Transform* t, const Vector3& end, float duration);
TweenRef Scale(Transform* t, float uniformEnd, float duration);
/// Euler angles in degrees.
TweenRef Rotate(Transform* t, const Vector3& endEuler, float duration, RotateMode mode = RotateMode::Fast);
TweenRef LocalRotate(Transform* t, const Vector3& endEuler, float duration, RotateMode mode = RotateMode::Fast);
/// Along the shortest arc between two rotations.
TweenRef RotateQuaternion(Transform* t, const Quaternion& end, float duration);
TweenRef LocalRotateQuaternion(Transform* t, const Quaternion& end, float duration);

// Any value through a getter and a setter; `target`, when given, ties the tween to that object.
TweenRef To(std::function<float()> get, std::function<void(float)> set, float end, float duration,
            const Object* target = nullptr);
TweenRef To(std::function<Vector2()> get, std::function<void(Vector2)> set, const Vector2& end, float duration,
            const Object* target = nullptr);
TweenRef To(std::function<Vector3()> get, std::function<void(Vector3)> set, const Vector3& end, float duration,
            const Object* target = nullptr);
TweenRef To(std::function<Vector4()> get, std::function<void(Vector4)> set, const Vector4& end, float duration,
            const Object* target = nullptr);
TweenRef To(std::function<Color()> get, std::function<void(Color)> set, const Color& end, float duration,
            const Object* target = nullptr);

/// An empty sequence in the current world.
SequenceRef NewSequence();
/// A tween (or sequence) made elsewhere, registered with a world's system.
void Register(const std::shared_ptr<Tween>& tween, World* world = nullptr);

/// Kills the tweens of a target or id in the current world; how many.
int Kill(const void* targetOrId, bool complete = false);
int Count(const void* targetOrId);

}  // namespace Tweens

}  // namespace engine
