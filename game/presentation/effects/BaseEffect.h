#pragma once
// The base of the game's particle effects: plays the particle system on its object and can tell
// when it has finished. Subclasses take their own parameter through PlayEffect(param).

#include <any>
#include <functional>

#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Script.h"

namespace engine {
class ParticleSystem;
}

namespace Korvane {

class BaseEffect : public engine::Script<BaseEffect> {
 public:
  using Finish = std::function<void()>;

  void Awake() override;

  /// Back to the parent's origin, unturned, at scale 1.
  void Init();
  void Play();
  void Stop();
  void Emit(int count);
  /// Plays, then from the next frame on calls onFinish once the particles no longer play.
  void Play(Finish onFinish);
  void Play(Finish onFinish, const engine::Vector3& pos);

  virtual void PlayEffect() {}
  virtual void PlayEffect(const std::any& /*param*/) {}
  /// Moves to pos; emits count particles when count > 0, else plays.
  virtual void PlayEffect(const engine::Vector3& pos, int count);

  engine::ParticleSystem* MyEffect() const;
  bool IsWatchingFinish() const { return watching; }

 protected:
  engine::Ref<engine::ParticleSystem> myEffect;

 private:
  engine::Routine WatchFinish(Finish onFinish);
  engine::RoutineHandle lateCor;
  bool watching = false;
};

/// A burst in a colour gradient: the car's theme colour when it crashes.
class CrashEffect : public engine::Script<CrashEffect, BaseEffect> {
 public:
  using BaseEffect::PlayEffect;
  /// param: an engine::Gradient.
  void PlayEffect(const std::any& param) override;
};

/// A ring of particles on the ground whose particle size is the parameter.
class ExplodeCircleEffect : public engine::Script<ExplodeCircleEffect, BaseEffect> {
 public:
  using BaseEffect::PlayEffect;
  void Start() override;
  /// param: float, the particles' start size.
  void PlayEffect(const std::any& param) override;
};

/// Fragments thrown from a ring whose radius grows with the strength, 0 to 20.
class RingFragmentEffect : public engine::Script<RingFragmentEffect, BaseEffect> {
 public:
  static constexpr float kMinRadius = 1.0f, kMaxRadius = 4.5f, kMaxStrength = 20.0f;
  using BaseEffect::PlayEffect;
  void Start() override;
  /// param: float, the strength.
  void PlayEffect(const std::any& param) override;
};

}  // namespace Korvane
