#pragma once
// A train on a railway or a train lane. It keeps to its rails when something runs into it; a
// player it meets head-on is thrown off in slow motion, one it only grazes is knocked aside.

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Routine.h"
#include "game/traffic/BaseCar.h"
#include "game/traffic/TrainLivery.h"

class Train : public engine::Script<Train, BaseCar> {
 public:
  /// How far ahead of its middle a player counts as met head-on.
  static constexpr float kHeadOnReach = 30.0f;
  /// How far a grazing hit is looked for.
  static constexpr float kGlanceReach = 15.0f;
  static constexpr float kSlowTimeScale = 0.05f;

  void Awake() override;
  void OnActivate() override;
  /// Only the player stops a train: traffic it meets is knocked off the rails, the train runs on.
  void OnCollisionEnter(const engine::Collision& collision) override;
  void Stop(engine::Transform* oppTrans) override;
  void OnCrashToPlayer(engine::Transform* playerTrans) override;
  void Roll(engine::Transform* playerTrans) override;
  /// Nothing throws a train off its rails, an invincible car included.
  void Lanch() override {}
  void OnNearMissAreaEnter(engine::Collider* other) override;

  enum class Hit { None, HeadOn, Glancing };
  /// How the last crash into the player was played.
  Hit LastHit() const { return lastHit; }

  void Reflect(engine::FieldVisitor& v) override;

 private:
  engine::Routine SlowMotionCrash();

  std::string trainSoundPath = "Sound/train";
  std::shared_ptr<engine::AudioClip> trainSound;
  int id = -1;
  Hit lastHit = Hit::None;
  TrainLivery livery;
};
