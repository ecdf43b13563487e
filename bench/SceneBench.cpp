// Scene layer: stepping many live routines, and a frame over many updating objects.

#include <benchmark/benchmark.h>

#include "engine/scene/Script.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

namespace {

// Times three costs of the scene layer: resuming coroutines, updating many objects, and rebuilding
// a scene from its parsed form. Each benchmark resets Time and owns its World; the first two step
// it by hand at a fixed 1/60 s. The reload benchmark writes a scene to the temporary folder and
// points the process-wide assets folder at it, so it has to put the old folder back before it
// ends.
class Ticker : public engine::Script<Ticker> {
 public:
  int ticks = 0;
  engine::Routine Loop() {
    // The routine never finishes, so the number of live routines stays constant however many
    // iterations run.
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
  // One frame runs untimed, to keep first-frame work out of the samples.
  world.Frame(1.0f / 60.0f);
  for (auto _ : state) world.Frame(1.0f / 60.0f);
  state.counters["routines"] = static_cast<double>(world.scheduler().liveCount());
}
BENCHMARK(BM_StepLiveRoutines)->Arg(10000)->Unit(benchmark::kMicrosecond);

class Spinner : public engine::Script<Spinner> {
 public:
  // At a 1/60 s step this turns 1.5 degrees a frame, so every transform really changes.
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

// ---- Scene reload ------------------------------------------------------------------------------

#include <filesystem>
#include <fstream>

#include "engine/assets/Assets.h"
#include "engine/assets/Paths.h"
#include "engine/scene/ComponentRegistry.h"

namespace {

class Marker : public engine::Script<Marker> {
 public:
  float weight = 0.0f;
  engine::Ref<engine::GameObject> buddy;
  // These names must match the keys WriteBenchScene puts in the JSON. The buddy is written there
  // as an object's name, so loading also exercises reference resolving.
  void Reflect(engine::FieldVisitor& v) override {
    v.Field("weight", weight);
    v.Field("buddy", buddy);
  }
};
CROSSWAY_REGISTER_COMPONENT(Marker);

/// A scene of `roots` objects with nine children each, every one with a component.
std::filesystem::path WriteBenchScene(int roots) {
  auto dir = std::filesystem::temp_directory_path() / "crossway-bench-assets";
  // The folder may remain from an earlier run: existing directories are accepted and opening the
  // stream truncates the old file.
  std::filesystem::create_directories(dir / "Scenes");
  std::ofstream out(dir / "Scenes" / "Bench.scene.json");
  out << "{\"objects\":[";
  for (int r = 0; r < roots; ++r) {
    // The comma goes before every entry but the first, which keeps the list valid JSON.
    out << (r ? "," : "") << "{\"name\":\"Root" << r << "\",\"position\":[" << r << ",0,0],\"components\":[{\"type\":"
        << "\"Marker\",\"weight\":1,\"buddy\":\"C0\"}],\"children\":[";
    for (int c = 0; c < 9; ++c)
      out << (c ? "," : "") << "{\"name\":\"C" << c << "\",\"position\":[0," << c
          << ",0],\"components\":[{\"type\":\"Marker\",\"weight\":2}]}";
    out << "]}";
  }
  out << "]}";
  // The stream closes as the function returns, so the file is complete before the caller loads it.
  return dir;
}

void BM_ReloadSceneOf2000Objects(benchmark::State& state) {
  engine::Time::Reset();
  // The benchmarks after this one read the shipped assets.
  const std::filesystem::path shipped = engine::Paths::AssetsDir();
  // 200 roots with nine children each make 200 * (1 + 9) = 2000 objects.
  engine::Paths::SetAssetsDir(WriteBenchScene(200));
  // Scenes are cached by path without the folder, so an entry left from another folder would
  // otherwise be used.
  engine::Assets::Clear();
  engine::World world;
  // Installs the builder that reads scenes through Assets, so it has to come before the first
  // load.
  engine::Assets::UseForScenes(world);
  world.LoadSceneImmediate("Bench");  // the first load parses; reloads copy the parsed scene
  for (auto _ : state) world.LoadSceneImmediate("Bench");
  state.counters["objects"] = static_cast<double>(world.objectCount());
  // Folder first, then the cache, so that later benchmarks find neither the bench scene nor
  // look-ups made for it.
  engine::Paths::SetAssetsDir(shipped);
  engine::Assets::Clear();
}
BENCHMARK(BM_ReloadSceneOf2000Objects)->Unit(benchmark::kMillisecond);

}  // namespace
