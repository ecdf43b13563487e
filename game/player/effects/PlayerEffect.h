#pragma once
// The car's show: the sounds, particles, headlight changes, camera actions and vibrations that go
// with braking, crashes, the power-up, jumps, the goal and a continue.

#include <memory>
#include <string>

#include "engine/scene/Object.h"
#include "engine/scene/Script.h"
#include "game/player/ActorBases.h"

namespace engine {
class AudioClip;
class Light;
}  // namespace engine
namespace Korvane {
class BaseEffect;
class MapObject;
}  // namespace Korvane
class PlayerProvider;

class PlayerEffect : public engine::Script<PlayerEffect, Korvane::ActorEffect> {
 public:
  static constexpr float kVolume = 0.8f;
  static constexpr float kNormalSpotAngle = 40.0f, kNormalIntensity = 10.0f;
  static constexpr float kPowerSpotAngle = 50.0f, kPowerIntensity = 20.0f;
  /// A landing later than this after take-off is a big one.
  static constexpr float kLongJumpSeconds = 2.0f;
  static constexpr float kPraiseAhead = 4.0f;

  float explodeRange = 5.0f;
  engine::Ref<Korvane::BaseEffect> explodeEffect;
  engine::Ref<Korvane::BaseEffect> barrierEffect;
  engine::Ref<Korvane::BaseEffect> crashEffect;
  engine::Ref<Korvane::BaseEffect> speedyEffect;
  engine::Ref<Korvane::BaseEffect> praiseEffect;
  // Clips by asset path.
  std::string impactSound = "Sound/impact";
  std::string brakeSound = "Sound/brake";
  std::string crashSound = "Sound/crash";
  std::string goalSound = "Sound/goal";
  engine::Ref<engine::Light> frontlight;

  void Awake() override;
  void Prepare();
  void Init() override {}

  void OnBrake(float speedRate);
  void OnEndBrake(bool isMove);
  void BecomeNormal();
  void PowerUp();
  void Deactivate(Korvane::MapObject* opp, float speedRate);
  void OnGoal();
  void Reactivate();
  void PlayBlowUpEffect();
  void OnCrashedWall();
  void OnCrashedObstacle();
  void OnJump();
  void OnLand();
  /// The praise for a whole row collected, a little ahead of the car.
  void OnPraise();

  float JumpTime() const { return timer; }

  void Reflect(engine::FieldVisitor& v) override;

 private:
  void PlaySE(const std::string& clip, float volume);
  void StopBrakeSound();
  void SetHeadlight(float spotAngle, float intensity);
  void PlayCrash();

  engine::Ref<PlayerProvider> provider;
  float timer = 0.0f;
};
