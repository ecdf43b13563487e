#pragma once
// The game's own scene for benchmarks: a headless game on a fresh data folder with "Main" loaded
// from the shipped assets and settled.

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/assets/Assets.h"
#include "engine/assets/Paths.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Random.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Time.h"
#include "engine/scene/WallClock.h"
#include "engine/scene/World.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/core/GameLayers.h"

namespace bench {

constexpr float kFrame = 1.0f / 60.0f;
// Frames after a load until the stage and the title window stand (the stage is built in the
// scene's first frames).
constexpr int kSettleFrames = 4;

class MainScene {
 public:
  MainScene() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    dataDir_ = std::filesystem::temp_directory_path() / "crossway-bench-reload";
    std::filesystem::remove_all(dataDir_);
    engine::Paths::SetDataDir(dataDir_);
    engine::Random::InitState(7);
    engine::AudioSystem::SetDefaultOptions({engine::AudioSystem::Output::Loopback});
    engine::WallClock::Simulate(1709640000);
    engine::Time::Reset();
    Korvane::GameLayers::Configure();
    world_ = std::make_unique<engine::World>();
    engine::Assets::UseForScenes(*world_);
    ok_ = world_->LoadSceneImmediate("Main");
    world_->system<engine::RenderSystem>().setAutoRender(false);
    Frames(kSettleFrames);
  }
  ~MainScene() {
    world_->NotifyApplicationQuit();
    world_.reset();
    engine::PlayerPrefs::Close();
    engine::WallClock::UseSystemClock();
    std::filesystem::remove_all(dataDir_);
  }
  MainScene(const MainScene&) = delete;
  MainScene& operator=(const MainScene&) = delete;

  bool ok() const { return ok_; }
  engine::World& world() { return *world_; }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world_->Frame(kFrame);
  }

 private:
  std::filesystem::path dataDir_;
  std::unique_ptr<engine::World> world_;
  bool ok_ = false;
};

}  // namespace bench
