#pragma once
// The bursts of a collected coin, chip or key: played where the item was, they drift after the
// car for as long as their particles last, then go back to their pool.

#include "engine/scene/Object.h"
#include "game/presentation/effects/BaseEffect.h"

namespace Korvane {
class TargetTracker;
}

class PickupBurst : public engine::Script<PickupBurst, Korvane::BaseEffect> {
 public:
  static constexpr float kFollowHeight = 0.5f;

  engine::Ref<Korvane::TargetTracker> targetTracker;

  void Awake() override;
  using BaseEffect::PlayEffect;
  /// param: the world position of the collected item.
  void PlayEffect(const std::any& param) override;
  void PlayEffect(const engine::Vector3& position) { PlayEffect(std::any(position)); }

  void Reflect(engine::FieldVisitor& v) override;

 private:
  void FollowPlayer();
  void Finish();
};

class CoinEffect : public engine::Script<CoinEffect, PickupBurst> {};
class ChipEffect : public engine::Script<ChipEffect, PickupBurst> {};
class KeyEffect : public engine::Script<KeyEffect, PickupBurst> {};
