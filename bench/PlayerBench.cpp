// The player's car: whole frames of the car driving at full speed along a chain of flat floors,
// handing itself from floor to floor, probing the ground and paying distance score.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "game/core/GameLayers.h"
#include "game/player/PlayerCar.h"
#include "game/player/PlayerHooks.h"
#include "game/player/PlayerMover.h"
#include "game/player/PlayerProvider.h"
#include "game/scoring/ScoreManager.h"
#include "game/stage/BaseFloor.h"
#include "game/stage/StageManager.h"

namespace {

void BM_CarDrivingFrame(benchmark::State& state) {
  engine::LogCapture quiet;
  engine::Time::Reset();
  Korvane::GameLayers::Configure();
  engine::World world;
  world.system<engine::PhysicsWorld>();
  PlayerHooks::Clear();
  // Enough road for every iteration at four floors a second.
  const int floorCount = 500;
  BaseFloor* prev = nullptr;
  std::vector<BaseFloor*> floors;
  for (int i = 0; i < floorCount; ++i) {
    auto* go = engine::GameObject::Create("Floor");
    auto* floor = go->AddComponent<BaseFloor>();
    auto* surface = engine::GameObject::Create("Surface");
    surface->setLayer(engine::LayerMask::NameToLayer("Floor"));
    surface->transform()->SetParent(go->transform(), false);
    auto* box = surface->AddComponent<engine::BoxCollider>();
    box->setSize({40.0f, 0.2f, 3.0f});
    box->setCenter({0.0f, -0.1f, 0.0f});
    floor->Init(prev, LevelTable::Floor(LineType::None, 0), 40.0f, 3.0f, i - 3, i);
    if (prev) prev->SetNextFloor(floor);
    prev = floor;
    floors.push_back(floor);
  }
  engine::GameObject* go = PlayerCar::Create(floors[3]->MyWorldPos() + engine::Vector3(0, 0.05f, 0));
  auto* car = go->GetComponent<PlayerProvider>();
  // Made before timing: the first floor hand-over would otherwise create the stage manager.
  StageManager::Instance();
  ScoreManager::Instance();
  car->Prepare();
  car->Init();
  world.Frame(1.0f / 60.0f);
  car->Activate();
  car->UpdateOperationState(TouchInfo::Began, {}, {}, 0.0f);
  for (int i = 0; i < 120; ++i) world.Frame(1.0f / 60.0f);
  double worst = 0.0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    world.Frame(1.0f / 60.0f);
    worst =
        std::max(worst, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
  }
  if (car->MyState() != Korvane::ActorState::State::Operational || car->MyWorldPos().y < -1.0f)
    state.SkipWithError("the car left the road");
  state.counters["worst_ms"] = worst;
  state.counters["z"] = car->MyWorldPos().z;
}
BENCHMARK(BM_CarDrivingFrame)->Unit(benchmark::kMicrosecond)->Iterations(6000);

}  // namespace
