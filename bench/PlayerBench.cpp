// The player's car: whole frames of the car driving at full speed along a plain road built from
// the shipped floors, handing itself from floor to floor, probing the ground and paying distance
// score, while the road grows ahead and is taken away behind.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "game/config/ConfigManager.h"
#include "game/core/GameLayers.h"
#include "game/core/Singleton.h"
#include "game/player/PlayerCar.h"
#include "game/player/PlayerHooks.h"
#include "game/player/PlayerMover.h"
#include "game/player/PlayerProvider.h"
#include "game/scoring/ScoreManager.h"
#include "game/stage/LevelTable.h"
#include "game/stage/SpawnerManager.h"
#include "game/stage/StageManager.h"

namespace {

void BM_CarDrivingFrame(benchmark::State& state) {
  engine::LogCapture quiet;
  engine::Time::Reset();
  Korvane::GameLayers::Configure();
  Korvane::Singleton<ConfigManager>::Instance()->Load();
  engine::World world;
  world.system<engine::PhysicsWorld>();
  PlayerHooks::Clear();
  engine::GameObject* go = PlayerCar::Create({0.0f, 0.05f, 0.0f});
  auto* car = go->GetComponent<PlayerProvider>();
  // Plain floors from the shipped pools, enough road for every iteration at four floors a
  // second; the stage creator adds them ahead as the car reaches floors and takes them away behind.
  auto table = std::make_shared<LevelTable>();
  table->name = "Plain";
  *table->floorList = std::vector<LevelTable::Floor>(500, LevelTable::Floor(LineType::None, 0));
  Korvane::SpawnerManager::Instance();
  StageManager::Instance()->CreateStage(table);
  ScoreManager::Instance();
  car->Prepare();
  car->Init();
  world.Frame(1.0f / 60.0f);
  world.Frame(1.0f / 60.0f);
  car->Activate();
  car->UpdateOperationState(TouchInfo::Began, {}, {}, 0.0f);
  for (int i = 0; i < 120; ++i) world.Frame(1.0f / 60.0f);
  double worst = 0.0;
  int frame = 0, worstFrame = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    world.Frame(1.0f / 60.0f);
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    if (ms > worst) {
      worst = ms;
      worstFrame = frame;
    }
    ++frame;
  }
  if (car->MyState() != Korvane::ActorState::State::Operational || car->MyWorldPos().y < -1.0f)
    state.SkipWithError(("the car left the road at z " + std::to_string(car->MyWorldPos().z) + " y " + std::to_string(car->MyWorldPos().y) + " state " + std::to_string(static_cast<int>(car->MyState()))).c_str());
  state.counters["worst_ms"] = worst;
  state.counters["worst_frame"] = worstFrame;
  state.counters["z"] = car->MyWorldPos().z;
}
BENCHMARK(BM_CarDrivingFrame)->Unit(benchmark::kMicrosecond)->Iterations(6000);

}  // namespace
