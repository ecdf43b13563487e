#pragma once
// A scene test with its own preference store, the small configuration tables of
// tests/economy/data, a simulated wall clock and local dates in UTC.

#include <cstdlib>
#include <ctime>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/assets/Paths.h"
#include "engine/scene/Time.h"
#include "engine/scene/WallClock.h"
#include "game/config/ConfigManager.h"
#include "game/core/SingletonMono.h"
#include "tests/persistence/PrefsFixture.h"

namespace economy_testing {

// 2024-03-05 12:00:00 UTC.
inline constexpr int64_t kStart = 1709640000;
inline constexpr int64_t kDay = 86400;

class EconomyTest : public persistence_testing::PrefsTest {
 protected:
  EconomyTest() {
    previousAssets = engine::Paths::AssetsDir();
    const char* tz = std::getenv("TZ");
    previousTz = tz ? std::optional<std::string>(tz) : std::nullopt;
    setenv("TZ", "UTC", 1);
    tzset();
    engine::Paths::SetAssetsDir(CROSSWAY_TEST_DATA "/assets");
    engine::Assets::Clear();
    Korvane::Singleton<ConfigManager>::Destroy();
    Korvane::Singleton<ConfigManager>::Instance()->Load();
    engine::WallClock::Simulate(kStart);
  }
  ~EconomyTest() override {
    engine::WallClock::UseSystemClock();
    Korvane::Singleton<ConfigManager>::Destroy();
    engine::Paths::SetAssetsDir(previousAssets);
    engine::Assets::Clear();
    if (previousTz)
      setenv("TZ", previousTz->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

  /// A fresh scene and clock, as after a restart of the program: every manager is made again
  /// from the store. The wall clock goes on from now, or from `at`.
  void Restart(std::optional<int64_t> at = std::nullopt) {
    const int64_t now = at.value_or(engine::WallClock::Now());
    PlayerPrefsManager::FlushIfModified();
    world.reset();
    engine::Time::Reset();
    world = std::make_unique<engine::World>();
    engine::WallClock::Simulate(now);
  }

  std::filesystem::path previousAssets;
  std::optional<std::string> previousTz;
};

}  // namespace economy_testing
