// The garage on the game's own scene: opening its window once it has been seen, and a drawn
// 540 × 960 frame with the garage's car turning in its render texture.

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
#include "engine/input/Screen.h"
#include "engine/render/Display.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/WallClock.h"
#include "engine/scene/World.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "game/core/GameLayers.h"
#include "game/ui/UIManager.h"
#include "game/ui/garage/UIGarageWindow.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;
constexpr int kSettleFrames = 4;
constexpr const char* kGarage = "UI/UIGarage";

/// "Main" loaded and settled on a fresh data folder, drawn offscreen at 540 × 960.
class GarageScene {
 public:
  GarageScene() {
    setenv("LP_NUM_THREADS", "2", 0);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    display_ = engine::Display::Create({.offscreen = true, .width = 540, .height = 960});
    engine::Screen::SetSize(540, 960);
    dataDir_ = std::filesystem::temp_directory_path() / "crossway-bench-garage";
    std::filesystem::remove_all(dataDir_);
    engine::Paths::SetDataDir(dataDir_);
    engine::Random::InitState(7);
    engine::AudioSystem::SetDefaultOptions({engine::AudioSystem::Output::Loopback});
    engine::WallClock::Simulate(1709640000);
    engine::Time::Reset();
    Korvane::GameLayers::Configure();
    world_ = std::make_unique<engine::World>();
    engine::Assets::UseForScenes(*world_);
    ok_ = display_ && world_->LoadSceneImmediate("Main");
    world_->system<engine::RenderSystem>().setAutoRender(false);
    Frames(kSettleFrames);
  }
  ~GarageScene() {
    world_->NotifyApplicationQuit();
    world_.reset();
    engine::PlayerPrefs::Close();
    engine::WallClock::UseSystemClock();
    std::filesystem::remove_all(dataDir_);
  }

  bool ok() const { return ok_; }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) world_->Frame(kFrame);
  }
  engine::RenderSystem& renderer() { return world_->system<engine::RenderSystem>(); }
  /// The garage tab as the tab bar opens it: the game tab's window goes, the garage comes.
  UIGarageWindow* Open() {
    UIManager* ui = UIManager::Instance();
    ui->PopWindow(false);
    engine::GameObject* go = ui->PushWindow(kGarage, false, false);
    Frames(1);
    return go ? go->GetComponent<UIGarageWindow>() : nullptr;
  }
  void Close() {
    UIManager::Instance()->PopWindow(false);
    Frames(1);
  }

 private:
  std::unique_ptr<engine::Display> display_;
  std::filesystem::path dataDir_;
  std::unique_ptr<engine::World> world_;
  bool ok_ = false;
};

void BuildCanvasMeshes() {
  for (engine::ui::Canvas* c : engine::ui::Canvas::allCanvases()) c->Rebuild(true, {540.0f, 960.0f});
}

/// Opening the garage after the first time: the window, its pages, the car model and the first
/// frame's canvas meshes. The first opening is shown as a counter.
void BM_OpenGarageWindow(benchmark::State& state) {
  engine::LogCapture quiet;
  GarageScene game;
  const auto start = std::chrono::steady_clock::now();
  if (!game.ok() || !game.Open()) {
    state.SkipWithError("the garage did not open");
    return;
  }
  BuildCanvasMeshes();
  state.counters["firstMs"] =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  game.Close();
  for (auto _ : state) {
    game.Open();
    BuildCanvasMeshes();
    state.PauseTiming();
    game.Close();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenGarageWindow)->Unit(benchmark::kMillisecond);

/// A drawn frame with the garage open: the car's camera into its texture, then the screen with
/// the window; the car turns a little every frame. With 0, the title screen as it is without.
void BM_RenderGarageFrame(benchmark::State& state) {
  engine::LogCapture quiet;
  GarageScene game;
  const bool garage = state.range(0) != 0;
  UIGarageWindow* w = game.ok() && garage ? game.Open() : nullptr;
  if (garage && !w) {
    state.SkipWithError("the garage did not open");
    return;
  }
  auto& renderer = game.renderer();
  renderer.RenderToScreen();
  renderer.WaitForGpu();
  for (auto _ : state) {
    if (w) w->OnModelDrag(3.0f);
    game.Frames(1);
    renderer.RenderToScreen();
    renderer.WaitForGpu();
  }
  state.counters["drawCalls"] = renderer.drawCalls();
}
BENCHMARK(BM_RenderGarageFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
