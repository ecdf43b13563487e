// Rendering a play-like frame (200 objects, fog, a ground) with Mesa's software renderer.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "engine/core/Random.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace {

// Times one play-like frame from submission until GL has finished it, at each size given as
// arguments. RenderFrame makes the display first, then a World, and BuildScene fills that world
// once with a camera, a light, ground strips and props. One frame is drawn untimed before the
// loop, which then repeats a render and a wait on the unchanged scene. The fog settings are static
// and outlive the world, so they are reset at the end.
void BuildScene() {
  using namespace engine;
  RenderSettings::fog = true;
  RenderSettings::fogColor = {0.81f, 0.94f, 0.85f, 1.0f};
  RenderSettings::fogStartDistance = 15.0f;
  RenderSettings::fogEndDistance = 45.0f;
  auto* camGo = GameObject::Create("Main Camera");
  camGo->setTag("MainCamera");
  camGo->transform()->setPosition({0.0f, 12.0f, -8.0f});
  camGo->transform()->setEulerAngles({50.0f, 0.0f, 0.0f});
  auto* cam = camGo->AddComponent<Camera>();
  cam->setFieldOfView(45.0f);
  cam->setBackgroundColor(RenderSettings::fogColor);
  auto* sun = GameObject::Create("Sun");
  sun->transform()->setEulerAngles({50.0f, -30.0f, 0.0f});
  sun->AddComponent<Light>();

  auto add = [](PrimitiveType type, Vector3 pos, Vector3 scale, const std::shared_ptr<Material>& m) {
    auto* go = GameObject::Create("Object");
    go->transform()->setPosition(pos);
    go->transform()->setLocalScale(scale);
    go->AddComponent<MeshFilter>()->setSharedMesh(Primitives::Get(type));
    go->AddComponent<MeshRenderer>()->setSharedMaterial(m);
  };
  auto mat = [](Color c) {
    auto m = std::make_shared<Material>("Standard");
    m->setColor(c);
    return m;
  };
  auto ground1 = mat({0.55f, 0.82f, 0.49f}), ground2 = mat({0.49f, 0.77f, 0.43f});
  // Strips are 3 deep and 3 apart (z = 0, 3, ... 57), so with a cube mesh one unit across they
  // meet edge to edge and their tops lie at y = 0.
  for (int i = 0; i < 20; ++i) add(PrimitiveType::Cube, {0, -0.5f, i * 3.0f}, {40, 1, 3}, i % 2 ? ground1 : ground2);
  const Color palette[] = {{0.9f, 0.2f, 0.15f}, {1.0f, 0.8f, 0.1f}, {0.2f, 0.5f, 1.0f}, {1, 1, 1}, {1.0f, 0.5f, 0.1f}};
  // A fixed seed gives both sizes the same layout. The braces below evaluate left to right, so x
  // is drawn before z; reordering the draws changes the scene.
  Random::InitState(5);
  for (int i = 0; i < 180; ++i) {
    bool tree = i % 3 == 0;
    Vector3 pos{Random::Range(-12.0f, 12.0f), tree ? 1.5f : 0.4f, Random::Range(0.0f, 60.0f)};
    // Each prop gets a Material of its own even where colours match, while the ground strips share
    // two. Every third prop is a tree: 60 trees and 120 boxes.
    if (tree) add(PrimitiveType::Cylinder, pos, {1.2f, 1.5f, 1.2f}, mat({0.24f, 0.61f, 0.31f}));
    else add(PrimitiveType::Cube, pos, {1.0f, 0.8f, 2.0f}, mat(palette[i % 5]));
  }
}

void RenderFrame(benchmark::State& state) {
  // The final 0 keeps a value already set in the environment. Both are set before the display is
  // created, so that they are in place when the driver and SDL start.
  setenv("LP_NUM_THREADS", "2", 0);
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  const int w = static_cast<int>(state.range(0)), h = static_cast<int>(state.range(1));
  auto display = engine::Display::Create({.offscreen = true, .width = w, .height = h});
  if (!display) {
    state.SkipWithError("no offscreen GL context");
    return;
  }
  {
    // The inner block destroys the world before the display, so render resources are released
    // while the GL context still exists.
    engine::World world;
    BuildScene();
    auto& renderer = world.system<engine::RenderSystem>();
    renderer.RenderToScreen();  // uploads and shader compilation out of the measurement
    renderer.WaitForGpu();
    for (auto _ : state) {
      renderer.RenderToScreen();
      // GL may only queue the work; without the wait a sample could end before the frame is drawn.
      renderer.WaitForGpu();
    }
    state.counters["drawCalls"] = renderer.drawCalls();
    // 20 strips and 180 props, written by hand: change it together with BuildScene.
    state.counters["objects"] = 200;
  }
  engine::RenderSettings::Reset();
}

}  // namespace

// Wall time is used because software rasterising runs on worker threads, which the main thread's
// CPU time would miss.
BENCHMARK(RenderFrame)->Args({540, 960})->Args({1080, 1920})->Unit(benchmark::kMillisecond)->UseRealTime();
