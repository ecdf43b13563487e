// The garage on the game's own scene: opening its window once it has been seen, and a drawn
// 540 × 960 frame with the garage's car turning in its render texture.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>

#include "bench/MainScene.h"
#include "engine/core/Log.h"
#include "engine/input/Screen.h"
#include "engine/render/Display.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "game/ui/UIManager.h"
#include "game/ui/garage/UIGarageWindow.h"

namespace {

constexpr const char* kGarage = "UI/UIGarage";

/// "Main" loaded and settled, drawn offscreen at 540 × 960.
class GarageScene {
 public:
  GarageScene()
      : display_([] {
          setenv("LP_NUM_THREADS", "2", 0);
          setenv("SDL_VIDEODRIVER", "offscreen", 0);
          engine::Screen::SetSize(540, 960);
          return engine::Display::Create({.offscreen = true, .width = 540, .height = 960});
        }()) {}

  bool ok() const { return display_ && scene_.ok(); }
  void Frames(int n) { scene_.Frames(n); }
  engine::RenderSystem& renderer() { return scene_.world().system<engine::RenderSystem>(); }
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
  bench::MainScene scene_;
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

/// A drawn frame with the garage open: the screen with the window, and with 2 the car turning a
/// little every frame, drawn anew into its texture. With 0, the title screen as it is without.
void BM_RenderGarageFrame(benchmark::State& state) {
  engine::LogCapture quiet;
  GarageScene game;
  const bool garage = state.range(0) != 0;
  const bool turning = state.range(0) == 2;
  UIGarageWindow* w = game.ok() && garage ? game.Open() : nullptr;
  if (garage && !w) {
    state.SkipWithError("the garage did not open");
    return;
  }
  auto& renderer = game.renderer();
  renderer.RenderToScreen();
  renderer.WaitForGpu();
  for (auto _ : state) {
    if (w && turning) w->OnModelDrag(3.0f);
    game.Frames(1);
    renderer.RenderToScreen();
    renderer.WaitForGpu();
  }
  state.counters["drawCalls"] = renderer.drawCalls();
}
// The process's CPU time counts the software renderer's threads too, and holds steadier than the
// wall clock on a busy machine.
BENCHMARK(BM_RenderGarageFrame)
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

}  // namespace
