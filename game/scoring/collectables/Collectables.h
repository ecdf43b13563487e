#pragma once
// Coins, chips and keys: pooled items on or above the road, or riding on traffic, collected by
// driving through them. Each turns slowly, credits the wallet when the car touches it and goes
// back to its pool. Coins also fly to the car while the coin magnet runs.

#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"
#include "game/stage/MapObject.h"

class TargetTrackerCorutine;
class CoinSpawner;
class ChipSpawner;
class KeySpawner;
namespace engine {
class Collider;
}

/// What the three items share: turning, riding on a vehicle and the collect test.
class Collectable : public engine::Script<Collectable, Korvane::MapObject> {
 public:
  int rollSpeed = 60;
  engine::Ref<TargetTrackerCorutine> targetTracker;

  void Awake() override;
  void Update() override;
  void OnDeactivate() override;

  /// Rides on the target with this world offset until stopped or the target goes inactive.
  void StartTrack(engine::Transform* target, const engine::Vector3& diffDistance);
  void StopTrack();

  void Reflect(engine::FieldVisitor& v) override;

 protected:
  /// The car may collect: the other collider is the car's and the car is in play.
  static bool IsPlayerTouch(engine::Collider* other);
  /// Plays a pooled effect at the item.
  void PlayEffect(Korvane::SpawnerType effect) const;
  static void PlaySound(const std::string& clipPath);
};

class Coin : public engine::Script<Coin, Collectable> {
 public:
  enum class Type { Normal = 0, Big = 1 };
  static constexpr int kNormalGold = 2;
  static constexpr int kBigGold = 20;

  std::string getSE;
  std::string getBigSE;
  int autoCollectSpeed = 5;
  engine::Ref<CoinSpawner> mySpawner;
  Type myType = Type::Normal;
  bool isAutoCollect = false;

  void Activate(CoinSpawner* spawner, Type type);
  void OnActivate() override;
  void Update() override;
  void OnTriggerEnter(engine::Collider* other) override { TryCollect(other); }
  void OnTriggerStay(engine::Collider* other) override { TryCollect(other); }
  void OnTriggerExit(engine::Collider* other) override { TryCollect(other); }
  /// Leaves its vehicle and flies to the car.
  void MoveToPlayer();
  /// The gold this coin is worth now (doubled while the double-coin prop runs).
  int Gold() const;

  void Reflect(engine::FieldVisitor& v) override;

 private:
  void TryCollect(engine::Collider* other);
};

class Chip : public engine::Script<Chip, Collectable> {
 public:
  std::string effect;
  engine::Ref<ChipSpawner> mySpawner;

  void Activate(ChipSpawner* spawner);
  void OnTriggerEnter(engine::Collider* other) override { TryCollect(other); }
  void OnTriggerStay(engine::Collider* other) override { TryCollect(other); }
  void OnTriggerExit(engine::Collider* other) override { TryCollect(other); }

  void Reflect(engine::FieldVisitor& v) override;

 private:
  void TryCollect(engine::Collider* other);
};

class Key : public engine::Script<Key, Collectable> {
 public:
  std::string effect;
  engine::Ref<KeySpawner> mySpawner;

  void Activate(KeySpawner* spawner);
  // Keys are taken on entering only.
  void OnTriggerEnter(engine::Collider* other) override;

  void Reflect(engine::FieldVisitor& v) override;
};

/// The coin magnet: on the car's magnet trigger, it sends every coin it meets to the car.
class AutoCollectCoin : public engine::Script<AutoCollectCoin> {
 public:
  void OnTriggerEnter(engine::Collider* other) override;
};

template <>
struct engine::EnumNames<Coin::Type> {
  static constexpr EnumName<Coin::Type> values[] = {{"Normal", Coin::Type::Normal}, {"Big", Coin::Type::Big}};
};
