// Drawing the game's own frame of play with Mesa's software renderer: the shipped scene, its UI,
// lights and fog, driven into a level by the autopilot; beside it the least a frame can cost on
// the same machine, one full-screen textured quad.

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdlib>
#include <memory>

#include "bench/MainScene.h"
#include "engine/core/Log.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "game/bot/Autopilot.h"
#include "game/core/flow/GameManager.h"

namespace {

constexpr int kWidth = 540, kHeight = 960;

std::unique_ptr<engine::Display> OpenDisplay(benchmark::State& state) {
  setenv("LP_NUM_THREADS", "2", 0);
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  auto display = engine::Display::Create({.offscreen = true, .width = kWidth, .height = kHeight});
  if (!display) state.SkipWithError("no offscreen GL context");
  return display;
}

double ProcessCpuMs() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  auto ms = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) * 1e-3;
  };
  return ms(u.ru_utime) + ms(u.ru_stime);
}

/// Draws and waits for the rasteriser, so that the wall time is the frame's. The processor time
/// of every thread (the rasteriser's included) is summed too: on a loaded machine it still says
/// how much work a frame is.
void Draw(engine::RenderSystem& renderer, double* cpuMs = nullptr) {
  const double before = cpuMs ? ProcessCpuMs() : 0.0;
  renderer.RenderToScreen();
  renderer.WaitForGpu();
  if (cpuMs) *cpuMs += ProcessCpuMs() - before;
}

void SetFrameCounters(benchmark::State& state, double drawCalls, double cpuMs) {
  const double frames = static_cast<double>(std::max<int64_t>(state.iterations(), 1));
  state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
  state.counters["drawCalls"] = drawCalls / frames;
  state.counters["cpuMs"] = cpuMs / frames;
}

/// A frame of a level under way: the game steps between frames (not timed) and every frame is drawn.
void BM_RenderPlayFrame(benchmark::State& state) {
  auto display = OpenDisplay(state);
  if (!display) return;
  engine::Screen::SetSize(kWidth, kHeight);
  engine::LogCapture quiet;
  {
    bench::MainScene game;
    if (!game.ok()) {
      state.SkipWithError("Main did not load");
      return;
    }
    auto& renderer = game.world().system<engine::RenderSystem>();
    game.world().system<bot::Autopilot>();
    // Into the level: the autopilot taps the title, then drives a while.
    for (int i = 0; i < 1200 && !(GameManager::Peek() && GameManager::Peek()->IsPlayingGame()); ++i) game.Frames(1);
    game.Frames(240);
    if (!GameManager::Peek() || !GameManager::Peek()->IsPlayingGame()) {
      state.SkipWithError("the autopilot did not start a run");
      return;
    }
    Draw(renderer);  // uploads and first uses out of the measurement
    double drawCalls = 0.0, cpuMs = 0.0;
    for (auto _ : state) {
      state.PauseTiming();
      game.Frames(1);
      state.ResumeTiming();
      Draw(renderer, &cpuMs);
      drawCalls += renderer.drawCalls();
    }
    SetFrameCounters(state, drawCalls, cpuMs);
  }
}
BENCHMARK(BM_RenderPlayFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3.0);

/// The floor under every frame: a camera and one textured quad that fills the picture.
void BM_RenderFullScreenQuad(benchmark::State& state) {
  auto display = OpenDisplay(state);
  if (!display) return;
  {
    engine::World world;
    using namespace engine;
    auto* camGo = GameObject::Create("Camera");
    auto* cam = camGo->AddComponent<Camera>();
    cam->setFieldOfView(60.0f);
    auto* quad = GameObject::Create("Quad");
    quad->transform()->setPosition({0.0f, 0.0f, 1.0f});
    quad->transform()->setLocalScale({4.0f, 4.0f, 1.0f});  // well past the view's edges
    quad->AddComponent<MeshFilter>()->setSharedMesh(Primitives::Get(PrimitiveType::Quad));
    auto material = std::make_shared<Material>("Unlit");
    auto texture = std::make_shared<Texture2D>(64, 64);
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) texture->SetPixel(x, y, ((x ^ y) & 8) ? Color(0.2f, 0.5f, 1.0f, 1.0f) : Color(1.0f, 1.0f, 1.0f, 1.0f));
    texture->Apply();
    material->setMainTexture(texture);
    quad->AddComponent<MeshRenderer>()->setSharedMaterial(material);
    auto& renderer = world.system<RenderSystem>();
    Draw(renderer);
    double drawCalls = 0.0, cpuMs = 0.0;
    for (auto _ : state) {
      Draw(renderer, &cpuMs);
      drawCalls += renderer.drawCalls();
    }
    SetFrameCounters(state, drawCalls, cpuMs);
  }
}
BENCHMARK(BM_RenderFullScreenQuad)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(1.0);

}  // namespace
