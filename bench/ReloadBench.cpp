// The game's own scene on the shipped assets: reloading "Main" (retry / next level) through the
// frames that build the stage, and opening the level-clear window once it has been seen.

#include <benchmark/benchmark.h>

#include <chrono>

#include "bench/MainScene.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "game/ui/UIManager.h"

namespace {

using bench::MainScene;
using bench::kSettleFrames;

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
