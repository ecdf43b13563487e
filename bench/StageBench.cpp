// Road foundations: pool turnover, building a corner strip, reading a level list cold, and the
// frames of a long level while floors are added ahead and removed behind.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "game/core/GameLayers.h"
#include "game/geometry/MeshMaker.h"
#include "game/stage/MapModel.h"
#include "game/stage/MapObject.h"
#include "game/stage/SpawnerManager.h"
#include "game/stage/StageManager.h"
#include "game/stage/StageTable.h"

namespace {

// This thread's processor time: other work on a busy machine does not stretch it.
double ThreadMs() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return ts.tv_sec * 1e3 + ts.tv_nsec * 1e-6;
}

void BM_PoolSpawnAndReturn(benchmark::State& state) {
  engine::Time::Reset();
  engine::World world;
  auto floor = engine::GameObject::CreateDetached("Floor");
  floor->AddComponent<Korvane::MapObject>();
  auto model = engine::GameObject::CreateDetached("Model");
  model->AddComponent<Korvane::MapModel>();
  floor->AddChild(std::move(model));
  auto* root = engine::GameObject::Create("Spawners");
  auto* poolObject = engine::GameObject::Create("RoadSpawner");
  poolObject->transform()->SetParent(root->transform());
  poolObject->AddComponent<Korvane::Spawner>()->Init(Korvane::SpawnerType::Road, floor.get());
  auto* registry = root->AddComponent<Korvane::SpawnerManager>();
  std::vector<Korvane::MapObject*> live;
  live.reserve(40);
  for (int i = 0; i < 40; ++i) live.push_back(registry->Spawn<Korvane::MapObject>(Korvane::SpawnerType::Road));
  for (auto* o : live) o->Deactivate();
  for (auto _ : state) {
    live.clear();
    for (int i = 0; i < 40; ++i) live.push_back(registry->Spawn<Korvane::MapObject>(Korvane::SpawnerType::Road));
    for (auto* o : live) o->Deactivate();
  }
  state.SetItemsProcessed(state.iterations() * 40);
}
BENCHMARK(BM_PoolSpawnAndReturn)->Unit(benchmark::kMicrosecond);

void BM_CornerStrip(benchmark::State& state) {
  engine::Time::Reset();
  engine::World world;
  auto* go = engine::GameObject::Create("MeshMaker");
  go->AddComponent<engine::MeshFilter>();
  go->AddComponent<engine::MeshRenderer>();
  auto* maker = go->AddComponent<Korvane::MeshMaker>();
  std::vector<MeshInfo> sections;
  for (int i = 0; i <= 10; ++i) {
    float a = engine::Mathf::PI / 2 * i / 10.0f;
    engine::Vector3 inner(1.5f * std::sin(a), 0, 1.5f * std::cos(a));
    engine::Vector3 outer = inner * 3.0f;
    sections.emplace_back((inner + outer) * 0.5f, outer, inner);
  }
  for (auto _ : state) benchmark::DoNotOptimize(maker->MakeMesh(sections, false, 0.02f));
}
BENCHMARK(BM_CornerStrip)->Unit(benchmark::kMicrosecond);

void BM_LoadLevelListCold(benchmark::State& state) {
  engine::LogCapture quiet;
  for (auto _ : state) {
    engine::Assets::Clear();
    LevelTable::ClearCache();
    StageTable::ClearCache();
    auto list = StageTable::Load("Level/StageList_v6_A");
    benchmark::DoNotOptimize(list);
    if (!list || list->MaxLevel() != 127) state.SkipWithError("list A did not load");
  }
}
BENCHMARK(BM_LoadLevelListCold)->Unit(benchmark::kMillisecond);

// A 100-floor level with slopes and corners is built at once; then every frame adds one floor
// ahead and removes one behind, as a player crossing a floor a frame would. worst_ms is the
// slowest of those frames, worst_cpu_ms the slowest in this thread's processor time. With argument 0 the roadside trees are left out, which shows the
// chain's own share of the frame.
void BM_FloorChainFrames(benchmark::State& state) {
  const bool withTrees = state.range(0) != 0;
  engine::LogCapture quiet;
  engine::Time::Reset();
  Korvane::GameLayers::Configure();
  engine::World world;
  auto table = std::make_shared<LevelTable>();
  table->name = "Bench";
  const LineType kinds[] = {LineType::Building, LineType::Road, LineType::None, LineType::Signal, LineType::Road};
  for (int i = 0; i < 400; ++i) {
    LevelTable::Floor f(kinds[i % 5], i % 23 < 4 ? 5 : (i % 23 < 8 ? -5 : 0));
    f.horizontalAngle = (i / 17) % 2 ? 90 : 0;
    f.step = i % 41 == 40 ? 1 : 0;
    table->floorList->push_back(f);
  }
  auto* registry = Korvane::SpawnerManager::Instance();
  if (!withTrees && registry->Table()) {
    auto table2 = std::make_shared<Korvane::SpawnerTable>(*registry->Table());
    std::erase_if(table2->infoList, [](const auto& info) { return info.type == Korvane::SpawnerType::Tree; });
    registry->UseTable(table2);
  }
  StageCreater* creater = StageManager::Instance()->GetStageCreater();
  auto build = std::chrono::steady_clock::now();
  creater->CreateStage(table);
  const double buildMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - build).count();
  world.Frame(1.0f / 60.0f);
  int now = creater->CurrentEndFloor()->TotalFloorId() + 6;
  double worst = 0.0, total = 0.0, worstCpu = 0.0, totalCpu = 0.0;
  int frames = 0;
  for (auto _ : state) {
    auto start = std::chrono::steady_clock::now();
    const double cpuStart = ThreadMs();
    StageManager::Instance()->CreateNextFloor();
    creater->ThroughFloor(++now);
    world.Frame(1.0f / 60.0f);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const double cpu = ThreadMs() - cpuStart;
    worst = std::max(worst, ms);
    total += ms;
    worstCpu = std::max(worstCpu, cpu);
    totalCpu += cpu;
    ++frames;
  }
  if (!creater->GoalFloor() && creater->IsCreatedAllFloor()) state.SkipWithError("the level did not build");
  state.counters["build_ms"] = buildMs;
  state.counters["worst_ms"] = worst;
  state.counters["mean_ms"] = frames ? total / frames : 0.0;
  state.counters["worst_cpu_ms"] = worstCpu;
  state.counters["mean_cpu_ms"] = frames ? totalCpu / frames : 0.0;
}
BENCHMARK(BM_FloorChainFrames)->Arg(0)->Arg(1)->Iterations(250)->Unit(benchmark::kMillisecond);

}  // namespace
