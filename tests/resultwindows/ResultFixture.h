#pragma once
// Result-window tests: a scene with the game controller on the shipped assets, its own store and
// settings, the advert layer loaded, and the windows pushed as a crash or the goal pushes them.

#include <gtest/gtest.h>

#include <string>

#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Text.h"
#include "game/core/flow/GameManager.h"
#include "game/localization/Localization.h"
#include "game/scoring/ScoreManager.h"
#include "game/stage/LevelManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITip.h"
#include "tests/services/AdFixture.h"

namespace result_test {

inline constexpr const char* kPass = "Q7mK2xP9vR4tL8wN3bY6cZ1d";
inline constexpr const char* kSalt = "H5jT0sF8gA3kE6uW9nM2pV4q";

class ResultTest : public ads_test::AdTest {
 protected:
  ResultTest() {
    engine::PlayerPrefs::Open(dir / "prefs.sqlite3");
    PlayerPrefsManager::UseCipher(kPass, kSalt);
    Korvane::Singleton<Localization>::Destroy();
    GameManager::LevelFailTimes().clear();
    UseSettings(kQuickAds);
  }
  /// Short videos and quick loads keep the tests short; the paths are the same.
  static constexpr const char* kQuickAds = R"({"ads.videoSeconds": 1.5, "ads.loadDelay": 0.3})";
  ~ResultTest() override {
    world.reset();
    Korvane::Singleton<Localization>::Destroy();
    GameManager::LevelFailTimes().clear();
    engine::PlayerPrefs::Close();
  }

  /// A fresh scene at a (zero-based) level in a locale, with adverts loaded and the controller
  /// through its first frames. Reloads are counted instead of built.
  void StartScene(int level, LocaleCode locale = LocaleCode::en_US) {
    world = std::make_unique<engine::World>();
    world->SetSceneBuilder([this](engine::World&, const std::string&) {
      ++reloads;
      return true;
    });
    PlayerPrefsManager::SaveEncryptedInt(LevelManager::Key, level);
    Localization::Instance()->SetLocale(locale);
    UIText::ClearFont();  // as a change of language does
    LevelManager::Instance()->Init();
    ads = ReadyManager();
    gm = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
    Frames(2);
  }

  float VideoSeconds() { return layer()->options.videoSeconds; }
  float LoadDelay() { return layer()->options.loadDelay; }

  template <class W>
  W* Push(const char* path) {
    engine::GameObject* go = UIManager::Instance()->PushWindow(path, true, false);
    if (!go) return nullptr;
    Frames(1);  // Start
    return go->GetComponent<W>();
  }

  static std::string TextOf(engine::ui::Text* t) { return t ? t->text() : std::string("<none>"); }
  std::string Loc(Language key, std::initializer_list<Tessaly::FormatArg> args = {}) {
    return Localization::Instance()->GetString(key, args);
  }
  std::string TipText() {
    UITip* tip = UITip::Instance();
    return tip->tipObject() && tip->tipObject()->activeSelf() && tip->tipText() ? tip->tipText()->text() : "";
  }
  /// The middle of a window element, as a canvas point.
  static engine::Vector2 Centre(engine::Component* c) {
    auto* rt = c->GetComponent<engine::ui::RectTransform>();
    engine::Vector3 corners[4];
    rt->GetWorldCorners(corners);
    engine::Transform* canvas = rt->transform()->root();
    const engine::Vector3 mid = canvas->InverseTransformPoint((corners[0] + corners[2]) * 0.5f);
    return {mid.x, mid.y};
  }

  AdManager* ads = nullptr;
  GameManager* gm = nullptr;
  int reloads = 0;
};

}  // namespace result_test
