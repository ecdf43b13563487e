#pragma once
// A world with the shipped assets, configuration and layers, a fresh preference store, and probes
// for the traffic the effects act on.

#include <filesystem>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/assets/Paths.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "game/config/ConfigManager.h"
#include "game/core/GameLayers.h"
#include "game/core/Singleton.h"
#include "game/player/PlayerHooks.h"
#include "game/services/Haptics.h"
#include "game/traffic/Obstacle.h"
#include "tests/persistence/PrefsFixture.h"

namespace effects_testing {

using engine::Vector3;

/// Traffic that only records what the effects did to it.
class ProbeObstacle : public engine::Script<ProbeObstacle, Obstacle> {
 public:
  int barrierHits = 0;
  int launches = 0;
  Vector3 barrierCenter{0.0f};
  void OnCrashBarrier(const Vector3& centerPos) override {
    ++barrierHits;
    barrierCenter = centerPos;
  }
  void Lanch() override { ++launches; }
};

class EffectsTest : public persistence_testing::PrefsTest {
 protected:
  EffectsTest() {
    previousAssets = engine::Paths::AssetsDir();
    engine::Paths::SetAssetsDir(CROSSWAY_ASSETS);
    engine::Assets::Clear();
    Korvane::Singleton<ConfigManager>::Destroy();
    Korvane::Singleton<ConfigManager>::Instance()->Load();
    engine::Physics::ResetSettings();
    Korvane::GameLayers::Configure();
    PlayerHooks::Clear();
    Tessaly::HapticsManager::SetHapticsActive(true);
    Tessaly::HapticsManager::ClearPlayed();
  }
  ~EffectsTest() override {
    PlayerHooks::Clear();
    world.reset();
    Tessaly::HapticsManager::ClearPlayed();
    Korvane::Singleton<ConfigManager>::Destroy();
    engine::Paths::SetAssetsDir(previousAssets);
    engine::Assets::Clear();
  }

  /// A probe vehicle tagged and layered as traffic, with a solid box.
  ProbeObstacle* MakeObstacle(const Vector3& pos, const char* tag = "Obstacle") {
    auto* go = engine::GameObject::Create("Probe");
    go->setTag(tag);
    go->setLayer(engine::LayerMask::NameToLayer("Obstacle"));
    go->transform()->setPosition(pos);
    go->AddComponent<engine::BoxCollider>()->setSize({1.0f, 1.0f, 2.0f});
    return go->AddComponent<ProbeObstacle>();
  }

  engine::GameObject* Instantiate(const std::string& path) {
    const engine::GameObject* tpl = engine::Assets::LoadTemplate(path);
    return tpl ? engine::Object::Instantiate(tpl) : nullptr;
  }

  std::filesystem::path previousAssets;
};

}  // namespace effects_testing
