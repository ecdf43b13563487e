// The game's own scene on the shipped assets: reloading "Main" (retry / next level) through the
// frames that build the stage, and opening the level-clear window once it has been seen.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/assets/Assets.h"
#include "engine/assets/Paths.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Time.h"
#include "engine/scene/WallClock.h"
#include "engine/scene/World.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "game/core/GameLayers.h"
#include "game/ui/UIManager.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Frames after a load until the stage and the title window stand (the stage is built in the
// scene's first frames).
constexpr int kSettleFrames = 4;

/// A headless game on a fresh data folder with "Main" loaded and settled.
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

/// What drawing the canvases costs on the CPU: layout, text and vertices (the GL side aside).
void BuildCanvasMeshes() {
  for (engine::ui::Canvas* c : engine::ui::Canvas::allCanvases()) c->Rebuild(true, {540.0f, 960.0f});
}

/// With 1, each frame also builds the canvases' meshes as a drawn frame does.
void BM_ReloadMainScene(benchmark::State& state) {
  engine::LogCapture quiet;
  MainScene game;
  const bool draw = state.range(0) != 0;
  if (!game.ok()) {
    state.SkipWithError("Main did not load");
    return;
  }
  if (draw) BuildCanvasMeshes();
  for (auto _ : state) {
    game.world().LoadSceneImmediate("Main");
    for (int i = 0; i < kSettleFrames; ++i) {
      game.Frames(1);
      if (draw) BuildCanvasMeshes();
    }
  }
}
BENCHMARK(BM_ReloadMainScene)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20);

/// With 1, the frames also build the canvases' meshes.
void BM_PushLevelClearWindow(benchmark::State& state) {
  engine::LogCapture quiet;
  MainScene game;
  const bool draw = state.range(0) != 0;
  auto* ui = UIManager::Instance();
  // The first opening reads its pictures unless play warmed them; it is shown as a counter, the
  // timed figure is for the openings after it.
  const auto start = std::chrono::steady_clock::now();
  if (!game.ok() || !ui->PushWindow("UI/UILevelClear", true)) {
    state.SkipWithError("the level-clear window did not open");
    return;
  }
  game.Frames(1);
  if (draw) BuildCanvasMeshes();
  state.counters["firstMs"] = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  ui->PopWindow(true);
  game.Frames(1);
  if (draw) BuildCanvasMeshes();
  for (auto _ : state) {
    ui->PushWindow("UI/UILevelClear", true);
    game.Frames(1);
    if (draw) BuildCanvasMeshes();
    state.PauseTiming();
    ui->PopWindow(true);
    game.Frames(1);
    if (draw) BuildCanvasMeshes();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_PushLevelClearWindow)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
