#pragma once
// The protective barrier around the car after a continue: while it stands, traffic that reaches
// it is knocked away. Its particles show for the first part; its collider stays a little longer.

#include "engine/scene/Object.h"
#include "game/presentation/effects/BaseEffect.h"

namespace engine {
class Collider;
}

class BarrierEffect : public engine::Script<BarrierEffect, Korvane::BaseEffect> {
 public:
  /// After this long the barrier ends even if nothing stopped it.
  static constexpr float kLifeSeconds = 20.0f;
  /// The collider outlasts the particles by this much.
  static constexpr float kColliderGrace = 2.0f;

  engine::Ref<engine::Collider> myColl;

  void Awake() override;
  using BaseEffect::PlayEffect;
  /// param: the world position to stand at.
  void PlayEffect(const std::any& param) override;
  void PlayEffect(const engine::Vector3& position) { PlayEffect(std::any(position)); }
  void StopEffect();
  void DisableCollider();
  void OnTriggerEnter(engine::Collider* other) override;

  bool IsColliderEnabled() const;

  static void DeclareHandlers(engine::Handlers<BarrierEffect>& h);

 private:
  engine::Routine Life();
  engine::RoutineHandle cor;
};
