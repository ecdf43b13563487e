#include "app/Session.h"

#include <cstdlib>

#include "engine/assets/Assets.h"
#include "engine/assets/Paths.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/WallClock.h"
#include "engine/scene/World.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/config/RemoteConfig.h"
#include "game/core/AppConst.h"
#include "game/core/GameLayers.h"
#include "game/core/Singleton.h"
#include "game/persistence/PlayerPrefsManager.h"
#include "game/persistence/Settings.h"
#include "game/stage/LevelManager.h"
#include "game/stage/StageManager.h"

namespace app {

void ConfigureProcess(const Options& options) {
  if (!options.assetsDir.empty()) engine::Paths::SetAssetsDir(options.assetsDir);
  if (!options.dataDir.empty()) engine::Paths::SetDataDir(options.dataDir);
  // Where the assets came from (the command line, the environment, beside the binary or the
  // build's own folder) is the first question when an install misbehaves.
  engine::Log::Info("assets: " + engine::Paths::AssetsDir().string());
  engine::Random::InitState(options.seed);
  if (auto link = Settings::Get("share.link")) AppConst::SHARE_LINK = *link;
  if (options.list) StageManager::ListOverride = *options.list == 'B' ? 1 : 0;
  if (options.headless) {
    // No display and no sound card; sound is mixed in memory in step with simulated time, so a
    // run repeats exactly.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    engine::AudioSystem::SetDefaultOptions({engine::AudioSystem::Output::Loopback});
    engine::WallClock::Simulate(options.clock.value_or(engine::WallClock::Now()));
  } else if (options.clock) {
    engine::WallClock::Simulate(*options.clock);
  }
  // Stored as the player's level, as clearing the levels before it would have: the rest of the
  // save stays as it is.
  if (options.level) PlayerPrefsManager::SaveEncryptedInt(LevelManager::Key, *options.level);
}

bool LoadMainScene(engine::World& world) {
  Korvane::GameLayers::Configure();
  engine::Assets::UseForScenes(world);
  return world.LoadSceneImmediate("Main");
}

void EndSession(engine::World& world) {
  world.NotifyApplicationQuit();
  PlayerPrefsManager::FlushIfModified();
  engine::PlayerPrefs::Close();
  Korvane::Singleton<RemoteConfig>::Destroy();
}

}  // namespace app
