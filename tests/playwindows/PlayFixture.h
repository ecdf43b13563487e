#pragma once
// The title and play windows on the offscreen display with the real assets, a fresh preference
// store, and optional stand-in windows for tabs and buttons whose real windows are elsewhere
// (an asset folder that links every real asset and adds the stand-ins).

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <initializer_list>
#include <string>

#include "engine/render/Texture.h"
#include "engine/scene/WallClock.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/config/ConfigManager.h"
#include "game/core/EventEmitter.h"
#include "game/core/GMessage.h"
#include "game/localization/Localization.h"
#include "game/persistence/PlayerPrefsManager.h"
#include "game/persistence/Settings.h"
#include "game/stage/LevelManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/play/UIGameWindow.h"
#include "game/ui/play/UIMainWindow.h"
#include "tests/gameui/GameUiFixture.h"
#include "tests/storage/TempDir.h"

namespace play_test {

inline constexpr const char* kPass = "Q7mK2xP9vR4tL8wN3bY6cZ1d";
inline constexpr const char* kSalt = "H5jT0sF8gA3kE6uW9nM2pV4q";

class PlayTest : public gameui_test::GameUiTest {
 protected:
  PlayTest() {
    previousDataDir = engine::Paths::DataDir();
    engine::Paths::SetDataDir(data.path());
    Settings::Reload();
    engine::PlayerPrefs::Open(data / "prefs.sqlite3");
    PlayerPrefsManager::UseCipher(kPass, kSalt);
    engine::WallClock::Simulate(1709640000);
    Korvane::Singleton<ConfigManager>::Destroy();
    Korvane::Singleton<Localization>::Destroy();
    UIGameWindow::AUTO_APPEAR_PROP_PANEL = false;
    UIGameWindow::showLeaderboard = nullptr;
    Korvane::Singleton<ConfigManager>::Instance()->Load();
  }
  ~PlayTest() override {
    world.reset();
    UIGameWindow::showLeaderboard = nullptr;
    UIGameWindow::AUTO_APPEAR_PROP_PANEL = false;
    Korvane::Singleton<ConfigManager>::Destroy();
    Korvane::Singleton<Localization>::Destroy();
    engine::WallClock::UseSystemClock();
    engine::PlayerPrefs::Close();
    engine::Paths::SetDataDir(previousDataDir);
    Settings::Reload();
  }

  /// The real assets plus plain windows at these paths ("UI/UIShop" ...); `extra` adds components
  /// (JSON objects, comma-separated) to every stand-in; the windows at `absent` are left out.
  void WithStandIns(std::initializer_list<const char*> paths, const std::string& extra = "",
                    std::initializer_list<const char*> absent = {}) {
    namespace fs = std::filesystem;
    const fs::path real = assetsDir();
    for (const auto& entry : fs::directory_iterator(real))
      if (entry.path().filename() != "UI")
        fs::create_directory_symlink(entry.path(), overlay / entry.path().filename());
    fs::create_directories(overlay / "UI");
    for (const auto& entry : fs::directory_iterator(real / "UI")) {
      const fs::path to = overlay / "UI" / entry.path().filename();
      // Stand-ins replace the real windows (never written through a link onto them).
      auto named = [&](const char* path) {
        return fs::path(std::string(path) + ".prefab.json").filename() == entry.path().filename();
      };
      if (std::any_of(absent.begin(), absent.end(), named) || std::any_of(paths.begin(), paths.end(), named)) continue;
      if (entry.is_directory())
        fs::create_directory_symlink(entry.path(), to);
      else
        fs::create_symlink(entry.path(), to);
    }
    for (const char* path : paths) {
      const std::string name = fs::path(path).filename().string();
      // A real template of that name is linked in above: replace the link, never write through it.
      fs::remove(overlay / (std::string(path) + ".prefab.json"));
      storage_testing::WriteBytes(overlay / (std::string(path) + ".prefab.json"),
                                  "{\"name\": \"" + name + "\", \"layer\": \"UI\", \"components\": [" +
                                      "{\"type\": \"RectTransform\", \"anchorMin\": [0, 0], \"anchorMax\": [1, 1]," +
                                      " \"sizeDelta\": [0, 0]}, {\"type\": \"UIWindow\"}" +
                                      (extra.empty() ? "" : ", " + extra) + "]}");
    }
    UseAssets(overlay.path());
  }

  /// The level as stored, read by the level manager.
  void AtLevel(int level) {
    PlayerPrefsManager::SaveEncryptedInt(LevelManager::Key, level);
    LevelManager::Instance()->Init();
  }

  /// The main window as start-up pushes it, through its first frame.
  UIMainWindow* PushMain() {
    engine::GameObject* go = UIManager::Instance()->PushWindow("UI/UIMain", true);
    Frames(1);
    return go ? go->GetComponent<UIMainWindow>() : nullptr;
  }
  static UIWindow* TopOrdinary() {
    const auto& stack = UIManager::Instance()->windows();
    return stack.empty() ? nullptr : stack.back().get();
  }
  static UIGameWindow* Game() {
    UIWindow* w = TopOrdinary();
    return w ? w->GetComponent<UIGameWindow>() : nullptr;
  }
  static void StartRun() { Korvane::Singleton<EventEmitter>::Instance()->Emit(GMessage::GAME_START); }
  void Seconds(float s) { Frames(static_cast<int>(std::ceil(s * 60.0f - 1e-3f))); }

  /// A reference-layout point measured from the top-centre of the screen.
  static engine::Vector2 FromTop(float x, float down) { return {x, 960.0f - down}; }
  static engine::Vector2 FromBottom(float x, float up) { return {x, -960.0f + up}; }

  /// Keeps a picture for a person to look at (the test's temporary folder).
  static void Keep(const ui_test::Pixels& px, const std::string& name) {
    std::string file = std::string(::testing::TempDir()) + name + ".png";
    ASSERT_TRUE(engine::WritePng(file, px.width, px.height, px.rgba));
    std::printf("picture: %s\n", file.c_str());
  }
  static bool Near(const engine::Color& a, const engine::Color& b) {
    return std::abs(a.r - b.r) < 0.04f && std::abs(a.g - b.g) < 0.04f && std::abs(a.b - b.b) < 0.04f;
  }

  storage_testing::TempDir data;
  storage_testing::TempDir overlay;
  std::filesystem::path previousDataDir;
};

}  // namespace play_test
