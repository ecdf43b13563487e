#pragma once
// A scene test whose data folder is a fresh temporary folder with its own preference store and a
// known cipher.

#include <gtest/gtest.h>

#include "engine/assets/Paths.h"
#include "engine/storage/KeyValueStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/persistence/PlayerPrefsManager.h"
#include "game/persistence/Settings.h"
#include "tests/storage/TempDir.h"
#include "tests/support/SceneFixture.h"

namespace persistence_testing {

inline constexpr const char* kPass = "Q7mK2xP9vR4tL8wN3bY6cZ1d";
inline constexpr const char* kSalt = "H5jT0sF8gA3kE6uW9nM2pV4q";

class PrefsTest : public testing_support::SceneTest {
 protected:
  PrefsTest() {
    previousDataDir = engine::Paths::DataDir();
    engine::Paths::SetDataDir(dir.path());
    Settings::Reload();
    engine::PlayerPrefs::Open(file());
    PlayerPrefsManager::UseCipher(kPass, kSalt);
    PlayerPrefsManager::FlushIfModified();
  }
  ~PrefsTest() override {
    engine::PlayerPrefs::Close();
    engine::Paths::SetDataDir(previousDataDir);
    Settings::Reload();
  }

  std::filesystem::path file() const { return dir / "prefs.sqlite3"; }
  engine::KeyValueStore& store() { return engine::PlayerPrefs::store(); }
  /// The decrypted value stored under a plain key, read straight from the platform store.
  std::optional<std::string> Raw(const std::string& key) {
    const std::string platformKey = PlayerPrefsManager::enc().EncryptString(key);
    auto stored = store().GetString(platformKey);
    if (!stored) return std::nullopt;
    return PlayerPrefsManager::enc().OpenValue(*stored, platformKey).value_or("");
  }

  storage_testing::TempDir dir;
  std::filesystem::path previousDataDir;
};

}  // namespace persistence_testing
