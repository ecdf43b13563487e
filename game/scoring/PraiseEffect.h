#pragma once
// The praise for collecting a whole group of collectables: a phrase that pops up over the car with
// particles and a sound, follows the car and fades away.

#include <memory>

#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Script.h"

class Billboard;
namespace engine {
class AudioClip;
class ParticleSystem;
}  // namespace engine
namespace Korvane {
class TargetTracker;
class BaseTextParts;
}  // namespace Korvane

class PraiseEffect : public engine::Script<PraiseEffect> {
 public:
  static constexpr float kLateSeconds = 1.0f;
  static constexpr float kFadeSeconds = 0.6f;
  static constexpr float kRiseSeconds = 0.3f;
  static constexpr float kVolume = 0.6f;
  /// Where the phrase rides while it follows the car: ahead of it and up, clear of the car and of
  /// the hints below it.
  static constexpr engine::Vector3 kFollowOffset{0.0f, 1.5f, 3.5f};

  engine::Ref<Korvane::TargetTracker> targetTracker;
  engine::Ref<Korvane::BaseTextParts> phraseText;
  engine::Ref<Billboard> billboard;
  engine::Ref<engine::ParticleSystem> particles;
  std::shared_ptr<engine::AudioClip> praiseSE;

  void Awake() override;
  virtual void PlayEffect(const engine::Vector3& position);
  void Reflect(engine::FieldVisitor& v) override;

 private:
  engine::Routine WaitParticles();
  engine::Routine Late();
  void HidePhrase();
  engine::RoutineHandle lateAct;
  engine::RoutineHandle particleAct;
};
