// Scene layer: stepping many live routines, and a frame over many updating objects.

#include <benchmark/benchmark.h>

#include "engine/scene/Script.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

namespace {

class Ticker : public engine::Script<Ticker> {
 public:
  int ticks = 0;
  engine::Routine Loop() {
    for (;;) {
      ++ticks;
      co_await engine::NextFrame{};
    }
  }
};

void BM_StepLiveRoutines(benchmark::State& state) {
  engine::Time::Reset();
  engine::World world;
  const int count = static_cast<int>(state.range(0));
  for (int i = 0; i < count; ++i) {
    auto* t = engine::GameObject::Create("t")->AddComponent<Ticker>();
    t->StartCoroutine(t->Loop());
  }
  world.Frame(1.0f / 60.0f);
  for (auto _ : state) world.Frame(1.0f / 60.0f);
  state.counters["routines"] = static_cast<double>(world.scheduler().liveCount());
}
BENCHMARK(BM_StepLiveRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);

class Spinner : public engine::Script<Spinner> {
 public:
  void Update() override { transform()->Rotate(engine::Vector3(0.0f, 90.0f * engine::Time::deltaTime(), 0.0f)); }
};

void BM_FrameWithUpdatingObjects(benchmark::State& state) {
  engine::Time::Reset();
  engine::World world;
  for (int i = 0; i < state.range(0); ++i) engine::GameObject::Create("s")->AddComponent<Spinner>();
  for (auto _ : state) world.Frame(1.0f / 60.0f);
}
BENCHMARK(BM_FrameWithUpdatingObjects)->Arg(2000)->Unit(benchmark::kMicrosecond);

}  // namespace
