#pragma once
// Tweens: a value driven from its current state to an end over a duration, with a delay, an
// ease (or an authored curve), loops (Restart, Yoyo, Incremental; -1 = endless) and callbacks.
// Sequences place tweens, intervals and callbacks on one timeline and run as one tween.
//
// Tweens are owned by the world's TweenSystem and advanced once a frame; code keeps a TweenRef
// (or nothing: a tween kills itself when it completes). A tween whose target object is
// destroyed dies quietly, without callbacks. Start values are read when a tween first runs
// (after its delay), so a tween appended to a sequence starts where the previous one ended.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "engine/tween/Ease.h"

namespace engine {

class Sequence;
class TweenSystem;

enum class LoopType {
  Restart,      // each loop starts again from the start value
  Yoyo,         // every other loop runs backwards
  Incremental,  // each loop continues from where the last ended
};

class Tween : public std::enable_shared_from_this<Tween> {
 public:
  using Callback = std::function<void()>;

  virtual ~Tween();
  Tween(const Tween&) = delete;
  Tween& operator=(const Tween&) = delete;

  // Settings (before the tween starts; changing them later gives undefined motion, not harm).
  void SetEase(Ease e) { ease_ = e, curve_.reset(); }
  void SetEase(Ease e, float overshoot) { ease_ = e, overshoot_ = overshoot, curve_.reset(); }
  /// An authored curve over the tween's time, its last key's time standing for the end.
  void SetEase(const AnimationCurve& curve) { curve_ = curve; }
  void SetDelay(float seconds) { delay_ = seconds > 0 ? seconds : 0; }
  void SetLoops(int loops, LoopType type = LoopType::Restart);
  /// The end value is added to the start value.
  void SetRelative(bool relative = true) { relative_ = relative; }
  /// Runs on real time, unaffected by the time scale.
  void SetUnscaledTime(bool unscaled = true) { unscaled_ = unscaled; }
  /// When off, a completed tween stays (paused at its end) until killed, so it can be restarted.
  void SetAutoKill(bool autoKill) { autoKill_ = autoKill; }
  /// Ties the tween to an object: killed with KillTweens(target) and when the object is destroyed.
  void SetTarget(const Object* target);
  /// An id that KillTweens(id) matches, for tweens without an object target.
  void SetId(const void* id) { id_ = id; }

  void OnStart(Callback c) { onStart_ = std::move(c); }
  void OnUpdate(Callback c) { onUpdate_ = std::move(c); }
  /// After each loop, the last included.
  void OnStepComplete(Callback c) { onStepComplete_ = std::move(c); }
  void OnComplete(Callback c) { onComplete_ = std::move(c); }
  void OnKill(Callback c) { onKill_ = std::move(c); }

  // Control.
  void Pause() { playing_ = false; }
  void Play() { playing_ = true; }
  void TogglePause() { playing_ = !playing_; }
  /// Back to the start (delay included) and playing.
  void Restart();
  /// To the end at once (the end of the current loop if endless), then OnComplete.
  void Complete();
  /// Stops it for good; with `complete` it first jumps to the end and calls OnComplete.
  void Kill(bool complete = false);

  // State.
  bool isActive() const { return !killed_; }
  bool isPlaying() const { return !killed_ && playing_ && !complete_; }
  bool isComplete() const { return complete_; }
  bool isNested() const { return parent_ != nullptr; }
  float duration() const { return duration_; }
  float delay() const { return delay_; }
  int loops() const { return loops_; }
  LoopType loopType() const { return loopType_; }
  int completedLoops() const { return completedLoops_; }
  /// Seconds played, delays excluded, loops included.
  float elapsed() const { return position_; }
  bool unscaled() const { return unscaled_; }
  const Object* target() const { return hasTarget_ ? static_cast<const Object*>(target_.object()) : nullptr; }
  bool hasTarget() const { return hasTarget_; }
  bool targetAlive() const;
  const void* id() const { return id_; }
  /// The time of one pass (a sequence's: its timeline's length).
  float passDuration() const { return duration_ * static_cast<float>(loops_ < 0 ? 1 : loops_); }

  /// Advances by dt seconds (the system calls it; sequences call it for their children).
  void Advance(float dt);

 protected:
  Tween() = default;
  explicit Tween(float duration) : duration_(duration > 0 ? duration : 0) {}

  /// Reads start values (first run).
  virtual void Startup() {}
  /// Shows the state at `loopTime` seconds into loop `loopIndex` (0-based).
  virtual void Apply(float loopTime, int loopIndex) = 0;
  /// Puts the tween back before its first frame (restart, or a sequence loop starting again).
  virtual void Rewind() {}
  /// Whether every target this tween touches is still alive.
  virtual bool TargetsAlive() const { return targetAlive(); }
  float EasedProgress(float loopTime, int loopIndex) const;

  /// Moves to a full position (loops included), calling the callbacks of loops passed on the way
  /// (not of the last one).
  void GoTo(float position, bool callbacks);
  /// GoTo, then OnUpdate and, if this move completed it, OnStepComplete and OnComplete.
  void Step(float position);
  /// Back before the first frame, start values kept.
  void RewindAll();
  void EnsureStarted();
  void Die(bool quietly);

  float duration_ = 0.0f;
  bool relative_ = false;

 private:
  friend class Sequence;
  friend class TweenSystem;

  Ease ease_ = Ease::OutQuad;
  float overshoot_ = 1.70158f;
  std::optional<AnimationCurve> curve_;
  float delay_ = 0.0f;
  int loops_ = 1;
  LoopType loopType_ = LoopType::Restart;
  bool unscaled_ = false;
  bool autoKill_ = true;

  bool playing_ = true;
  bool started_ = false;
  bool complete_ = false;
  bool killed_ = false;
  float delayElapsed_ = 0.0f;
  float position_ = 0.0f;
  int completedLoops_ = 0;

  RefBase target_;
  bool hasTarget_ = false;
  const void* targetKey_ = nullptr;
  const void* id_ = nullptr;
  Sequence* parent_ = nullptr;

  Callback onStart_, onUpdate_, onStepComplete_, onComplete_, onKill_;
};

/// Arithmetic a tweened value type needs: Lerp (unclamped, eases overshoot), Add, Sub, Scale.
template <class T>
struct TweenMath {
  static T Lerp(const T& a, const T& b, float t) { return a + (b - a) * t; }
  static T Add(const T& a, const T& d) { return a + d; }
  static T Sub(const T& b, const T& a) { return b - a; }
  static T Scale(const T& d, float k) { return d * k; }
};
template <>
struct TweenMath<Color> {
  static Color Lerp(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
  }
  static Color Add(const Color& a, const Color& d) { return a + d; }
  static Color Sub(const Color& b, const Color& a) { return {b.r - a.r, b.g - a.g, b.b - a.b, b.a - a.a}; }
  static Color Scale(const Color& d, float k) { return d * k; }
};
/// Rotations: a relative end turns the start by the given rotation.
template <>
struct TweenMath<Quaternion> {
  static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) { return glm::slerp(a, b, t); }
  static Quaternion Add(const Quaternion& a, const Quaternion& d) { return a * d; }
  static Quaternion Sub(const Quaternion& b, const Quaternion& a) { return glm::inverse(a) * b; }
  static Quaternion Scale(const Quaternion& d, float k) { return glm::slerp(Quaternion(1, 0, 0, 0), d, k); }
};

/// A tween of one value through a getter and a setter.
template <class T>
class Tweener final : public Tween {
 public:
  using Getter = std::function<T()>;
  using Setter = std::function<void(const T&)>;
  using Math = TweenMath<T>;

  Tweener(Getter get, Setter set, T end, float duration)
      : Tween(duration), get_(std::move(get)), set_(std::move(set)), end_(end) {}

  /// Adjusts the start and end values once read (rotations take their shortest way, say).
  std::function<void(T& start, T& end, bool relative)> prepare;
  const T& startValue() const { return start_; }
  const T& endValue() const { return end_; }

 protected:
  void Startup() override {
    start_ = get_();
    if (relative_) end_ = Math::Add(start_, end_);
    if (prepare) prepare(start_, end_, relative_);
  }
  void Apply(float loopTime, int loopIndex) override {
    if (!targetAlive()) return;
    T value = Math::Lerp(start_, end_, EasedProgress(loopTime, loopIndex));
    if (loopType() == LoopType::Incremental && loopIndex > 0)
      value = Math::Add(value, Math::Scale(Math::Sub(end_, start_), static_cast<float>(loopIndex)));
    set_(value);
  }
  void Rewind() override { Apply(0.0f, 0); }

 private:
  Getter get_;
  Setter set_;
  T start_{};
  T end_;
};

/// A timeline of tweens, intervals and callbacks, run as one tween.
class Sequence final : public Tween {
 public:
  Sequence() = default;

  /// After everything so far.
  void Append(const std::shared_ptr<Tween>& t);
  /// At the start of the last appended, joined or inserted item.
  void Join(const std::shared_ptr<Tween>& t);
  /// At a time on the timeline.
  void Insert(float at, const std::shared_ptr<Tween>& t);
  /// Before everything so far: the items already there move later.
  void Prepend(const std::shared_ptr<Tween>& t);
  void AppendInterval(float seconds);
  void AppendCallback(Callback c);
  void InsertCallback(float at, Callback c);

 protected:
  void Startup() override {}
  void Apply(float loopTime, int loopIndex) override;
  void Rewind() override;
  bool TargetsAlive() const override;

 private:
  struct Item {
    float start;
    std::shared_ptr<Tween> tween;  // or a callback
    std::shared_ptr<const Callback> callback;  // shared, so copying an item each frame allocates nothing
    bool passed;  // a callback called in this pass
  };
  void Adopt(const std::shared_ptr<Tween>& t);
  void Place(float at, const std::shared_ptr<Tween>& t);
  void MoveTo(float time);

  std::vector<Item> items_;
  float lastStart_ = 0.0f;
  float time_ = -1.0f;  // timeline time last shown; -1 before the first frame of a pass
  int loop_ = 0;
};

}  // namespace engine
