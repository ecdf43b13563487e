// Road foundations: pool turnover, building a corner strip, and reading a level list cold.

#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "game/geometry/MeshMaker.h"
#include "game/stage/MapModel.h"
#include "game/stage/MapObject.h"
#include "game/stage/SpawnerManager.h"
#include "game/stage/StageTable.h"

namespace {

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

}  // namespace
