#pragma once
// A scene test with its own preference store, its own assets folder (locale assets written by
// the test) and a known device language. The localization is rebuilt for every test.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/assets/Paths.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/localization/LanguageTranslater.h"
#include "game/localization/Localization.h"
#include "game/localization/SystemLanguage.h"
#include "game/persistence/PlayerPrefsManager.h"
#include "tests/storage/TempDir.h"
#include "tests/support/SceneFixture.h"

namespace locale_testing {

class LocaleTest : public testing_support::SceneTest {
 protected:
  LocaleTest() {
    previousAssets = engine::Paths::AssetsDir();
    previousData = engine::Paths::DataDir();
    engine::Paths::SetDataDir(dataDir.path());
    engine::Paths::SetAssetsDir(assetsDir.path());
    engine::Assets::Clear();
    std::filesystem::create_directories(assetsDir / "Localization");
    engine::PlayerPrefs::Open(dataDir / "prefs.sqlite3");
    PlayerPrefsManager::UseCipher("Z8kR3mQ6tW1yN4pL7vB2xC5d", "J9hG2fD5sA8kL1qW4eR7tY0u");
    SystemLanguages::SetOverride(SystemLanguage::English);
    Localization::Destroy();
    LanguageTranslater::Reload();
  }
  ~LocaleTest() override {
    Localization::Destroy();
    SystemLanguages::SetOverride(std::nullopt);
    engine::PlayerPrefs::Close();
    engine::Paths::SetAssetsDir(previousAssets);
    engine::Paths::SetDataDir(previousData);
    engine::Assets::Clear();
    LanguageTranslater::OnChangedLang().Clear();
  }

  /// Writes assets/Localization/<name>.json.
  void WriteLocale(const std::string& name, const std::string& json) {
    storage_testing::WriteBytes(assetsDir / ("Localization/" + name + ".json"), json);
    engine::Assets::Clear();
  }

  Localization& loc() { return *Localization::Instance(); }

  /// The stored locale text, if any.
  std::optional<std::string> StoredLocale() {
    if (!PlayerPrefsManager::HasEncryptedKey(Localization::kLocalizationPrefsKey)) return std::nullopt;
    return PlayerPrefsManager::LoadEncryptedString(Localization::kLocalizationPrefsKey, "");
  }

  storage_testing::TempDir dataDir;
  storage_testing::TempDir assetsDir;
  std::filesystem::path previousAssets, previousData;
};

/// The source tree's assets folder (worked out by name: the test data folder need not exist).
inline std::filesystem::path ShippedAssets() {
  return std::filesystem::path(CROSSWAY_TEST_DATA).parent_path().parent_path().parent_path() / "assets";
}

}  // namespace locale_testing
