// Road foundations: pool turnover, building a corner strip, reading a level list cold, and the
// frames of a long level while floors are added ahead and removed behind.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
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

// The frames of one long level: 100 floors with slopes and corners are built at once, the level
// settles for a second (the title's time: each floor's scenery and first traffic), then the player
// drives on: one floor ahead is added each time a floor is crossed, and floors behind are removed
// every 0.5 s as the removal routine does. At the car's top speed (12 units a second over floors 3
// long) a floor is crossed every 15 frames; at a floor a frame (some fifteen times that) every
// frame carries a new floor, its scenery and a removal together. Times are this thread's
// processor time.
struct ChainRun {
  double buildMs = 0.0;
  std::vector<double> settle, play;  // per frame
  bool built = false;
};

ChainRun RunFloorChain(bool withTrees, int framesPerFloor, int playFrames) {
  constexpr int kSettleFrames = 60;
  ChainRun run;
  engine::LogCapture quiet;
  engine::Time::Reset();
  engine::Random::InitState(7);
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
  const double build = ThreadMs();
  creater->CreateStage(table);
  run.buildMs = ThreadMs() - build;
  for (int i = 0; i < kSettleFrames; ++i) {
    const double start = ThreadMs();
    world.Frame(1.0f / 60.0f);
    run.settle.push_back(ThreadMs() - start);
  }
  int now = creater->CurrentEndFloor()->TotalFloorId() + 6;
  const int removalFrames = framesPerFloor == 1 ? 1 : 30;
  for (int i = 0; i < playFrames; ++i) {
    const double start = ThreadMs();
    if (i % framesPerFloor == 0) {
      StageManager::Instance()->CreateNextFloor();
      ++now;
    }
    if (i % removalFrames == 0) creater->ThroughFloor(now);
    world.Frame(1.0f / 60.0f);
    run.play.push_back(ThreadMs() - start);
  }
  run.built = creater->GoalFloor() || !creater->IsCreatedAllFloor();
  return run;
}

// worst_ms is the slowest frame of play in any of the identical runs, as a player would meet it;
// typical_worst_ms the slowest of each frame's best over the runs, which leaves out a busy
// machine's preemptions and shows the game's own worst; settle_worst_ms the slowest frame while
// the level settles. Arguments: trees (0 leaves the roadside trees out, which shows the chain's
// own share) and frames per floor crossed.
void BM_FloorChainFrames(benchmark::State& state) {
  const bool withTrees = state.range(0) != 0;
  const int framesPerFloor = static_cast<int>(state.range(1));
  // Enough frames to lay 250 floors at a floor a frame, and 60 at the car's top speed.
  const int kPlayFrames = framesPerFloor == 1 ? 250 : 900;
  std::vector<double> best;
  double buildMs = 1e9, worst = 0.0, settleWorst = 0.0, total = 0.0;
  int worstFrame = 0;
  size_t frames = 0;
  for (auto _ : state) {
    ChainRun run = RunFloorChain(withTrees, framesPerFloor, kPlayFrames);
    if (!run.built) {
      state.SkipWithError("the level did not build");
      return;
    }
    buildMs = std::min(buildMs, run.buildMs);
    if (best.empty()) best = run.play;
    for (size_t i = 0; i < best.size(); ++i) best[i] = std::min(best[i], run.play[i]);
    for (size_t i = 0; i < run.play.size(); ++i) {
      total += run.play[i];
      if (run.play[i] > worst) worst = run.play[i], worstFrame = static_cast<int>(i);
    }
    frames += run.play.size();
    for (double ms : run.settle) settleWorst = std::max(settleWorst, ms);
  }
  state.counters["build_ms"] = buildMs;
  state.counters["settle_worst_ms"] = settleWorst;
  state.counters["worst_ms"] = worst;
  state.counters["worst_frame"] = worstFrame;
  state.counters["typical_worst_ms"] = best.empty() ? 0.0 : *std::max_element(best.begin(), best.end());
  state.counters["mean_ms"] = frames ? total / static_cast<double>(frames) : 0.0;
}
BENCHMARK(BM_FloorChainFrames)
    ->ArgsProduct({{0, 1}, {1, 15}})
    ->ArgNames({"trees", "framesPerFloor"})
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

}  // namespace
