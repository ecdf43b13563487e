#pragma once
// A small road for traffic tests: a street's solid bed, floors that count the crashes they are told of,
// pools from tests/traffic/data and a preference store of its own.

#include <gtest/gtest.h>

#include "engine/assets/Assets.h"
#include "engine/assets/Paths.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Time.h"
#include "game/persistence/PlayerPrefsManager.h"
#include "game/player/PlayerHooks.h"
#include "game/stage/BaseFloor.h"
#include "game/stage/LevelManager.h"
#include "game/stage/MapObject.h"
#include "game/stage/SpawnerManager.h"
#include "game/stage/SpawnerTable.h"
#include "game/traffic/Obstacle.h"
#include "tests/persistence/PrefsFixture.h"

namespace traffic_testing {

class CountingFloor : public engine::Script<CountingFloor, BaseFloor> {
 public:
  int crashes = 0;
  void OnCrash() override { ++crashes; }
};

class TrafficTest : public persistence_testing::PrefsTest {
 protected:
  TrafficTest() {
    previousAssets = engine::Paths::AssetsDir();
    UseAssets(CROSSWAY_TEST_DATA "/assets");
    engine::Physics::ResetSettings();
    world->system<engine::PhysicsWorld>();
    PlayerHooks::Clear();
  }
  ~TrafficTest() override {
    PlayerHooks::Clear();
    engine::Physics::ResetSettings();
    world.reset();
    UseAssets(previousAssets);
  }

  static void UseAssets(const std::filesystem::path& dir) {
    engine::Paths::SetAssetsDir(dir);
    engine::Assets::Clear();
    Korvane::SpawnerTable::ClearCache();
  }

  /// The shown level the next level manager reads.
  void StoreLevel(int zeroBased) { PlayerPrefsManager::SaveEncryptedInt(LevelManager::Key, zeroBased); }

  /// A street's bed under everything; the player's road, where wrecks are cleared, is laid apart.
  void Ground() {
    auto* go = engine::GameObject::Create("Ground");
    go->setLayer(engine::LayerMask::NameToLayer("PlayerRoad"));
    go->transform()->setPosition({0, -0.5f, 0});
    go->AddComponent<engine::BoxCollider>()->setSize({400, 1, 400});
  }

  CountingFloor* Floor(const engine::Vector3& pos = engine::V3::zero, float pitch = 0.0f) {
    auto* go = engine::GameObject::Create("Floor");
    go->transform()->setPosition(pos);
    go->transform()->setLocalEulerAngles({pitch, 0, 0});
    return go->AddComponent<CountingFloor>();
  }

  /// A vehicle of a kind from the pools, placed and started as a floor does it.
  Obstacle* Spawn(Korvane::SpawnerType type, const engine::Vector3& pos, float heading, BaseFloor* floor,
                  float distance = 40.0f, float speedRate = 1.0f) {
    Obstacle* o = Korvane::SpawnerManager::Instance()->Spawn<Obstacle>(type);
    if (!o) return nullptr;
    o->MoveWorldPos(pos);
    o->setMyWorldRotation({0, heading, 0});
    o->Init(floor, distance, speedRate);
    return o;
  }

  /// Runs fixed steps exactly (frames of one step each).
  void Steps(int n) { Frames(n, engine::Time::fixedDeltaTime()); }

  std::filesystem::path previousAssets;
};

}  // namespace traffic_testing
