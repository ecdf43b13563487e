#pragma once
// Advert tests: the real advert layer and templates on the offscreen display, the game's settings
// from a settings.json of the test's own data folder, and remote values from a file.

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/RemoteConfigService.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/config/RemoteConfig.h"
#include "game/persistence/PlayerPrefsManager.h"
#include "game/persistence/Settings.h"
#include "game/services/AdLayer.h"
#include "game/services/AdManager.h"
#include "tests/gameui/GameUiFixture.h"
#include "tests/storage/TempDir.h"

namespace ads_test {

class AdTest : public gameui_test::GameUiTest {
 protected:
  AdTest() {
    previousDataDir = engine::Paths::DataDir();
    engine::Paths::SetDataDir(dir.path());
    UseSettings("{}");
    engine::RemoteConfigService::Instance().Reset();
    Korvane::Singleton<RemoteConfig>::Destroy();
  }
  ~AdTest() override {
    Korvane::Singleton<RemoteConfig>::Destroy();
    engine::RemoteConfigService::Instance().Reset();
    engine::Paths::SetDataDir(previousDataDir);
    Settings::Reload();
  }

  void UseSettings(const std::string& json) {
    storage_testing::WriteBytes(dir / "settings.json", json);
    Settings::Reload();
  }
  /// Remote values as a finished fetch leaves them.
  void UseRemote(const std::string& json) {
    storage_testing::WriteBytes(dir / "remote.json", json);
    engine::RemoteConfigService::Instance().SetSource((dir / "remote.json").string());
    RemoteConfig* remote = Korvane::Singleton<RemoteConfig>::Instance();
    remote->Init();
    remote->WaitForFetch();
  }

  /// A manager as the start-up scene makes it; its Start runs in the first frame.
  AdManager* StartManager() {
    auto* go = engine::GameObject::Create("AdManager");
    AdManager* m = go->AddComponent<AdManager>();
    Frames(1);
    return m;
  }
  /// A manager with every format loaded.
  AdManager* ReadyManager() {
    AdManager* m = StartManager();
    Seconds(0.1f + AdLayerOptions{}.loadDelay + 0.1f);
    return m;
  }
  AdLayer* layer() { return AdLayer::Peek(); }
  void Seconds(float s) { Frames(static_cast<int>(std::ceil(s * 60.0f - 1e-3f))); }

  /// The advert canvas is laid out against 1080 × 1920: its top-right corner less an offset.
  static engine::Vector2 TopRight(float dx, float dy) { return {540.0f - dx, 960.0f - dy}; }
  void TapClose() { Tap(TopRight(110.0f, 110.0f)); }

  storage_testing::TempDir dir;
  std::filesystem::path previousDataDir;
};

}  // namespace ads_test
