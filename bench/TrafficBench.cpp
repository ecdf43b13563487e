// Traffic: whole frames of a busy crossing, with generators feeding vehicles from the pools.

#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/LayerMask.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "game/stage/BaseFloor.h"
#include "game/traffic/Obstacle.h"
#include "game/traffic/ObstacleSpawner.h"

namespace {

// `lanes` generators, one vehicle every 3 s each as a street sends them; every vehicle drives 33 units and goes back to
// its pool, so the pools reach a steady size and are reused from then on.
void BM_TrafficFrame(benchmark::State& state) {
  const int lanes = static_cast<int>(state.range(0));
  engine::Time::Reset();
  engine::Random::InitState(7);
  engine::World world;
  world.system<engine::PhysicsWorld>();
  engine::GameObject* ground = engine::GameObject::Create("Ground");
  ground->setLayer(engine::LayerMask::NameToLayer("Floor"));
  ground->transform()->setPosition({0, -0.5f, 0});
  ground->AddComponent<engine::BoxCollider>()->setSize({200, 1, 400});
  for (int i = 0; i < lanes; ++i) {
    auto* floorObject = engine::GameObject::Create("Floor");
    floorObject->transform()->setPosition({0, 0, 3.0f * static_cast<float>(i)});
    auto* floor = floorObject->AddComponent<BaseFloor>();
    auto* g = engine::GameObject::Create("Generator");
    const bool right = i % 2 == 0;
    g->transform()->setPosition({right ? 20.0f : -20.0f, 0.3f, 3.0f * static_cast<float>(i)});
    g->transform()->setEulerAngles({0, right ? -90.0f : 90.0f, 0});
    g->AddComponent<ObstacleSpawner>()->Activate(
        floor, 1.0f, [] { return 3.0f; }, false);
  }
  for (int i = 0; i < 600; ++i) world.Frame(1.0f / 60.0f);  // pools grown
  for (auto _ : state) world.Frame(1.0f / 60.0f);
  state.counters["vehicles"] = static_cast<double>(world.FindObjectsOfType<Obstacle>().size());
}
BENCHMARK(BM_TrafficFrame)->Arg(10)->Arg(30)->Unit(benchmark::kMicrosecond);

}  // namespace
