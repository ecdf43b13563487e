/*
 * Feeds one lane with traffic through two routines: SpawnRoutine sends vehicles from the spawner's
 * position at drawn intervals, and FirstTrafficRoutine can fill the lane ahead once at the start.
 * Both hand over to Spawn, which takes a vehicle from the spawner registry, places and turns it,
 * and then calls Init with the lane's distance and speed. OnCrash sets a flag that both routines
 * check before each vehicle, so they run out by themselves.
 */
#include "game/traffic/ObstacleSpawner.h"

#include "engine/core/Random.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/stage/LevelManager.h"
#include "game/stage/SpawnerManager.h"
#include "game/traffic/Obstacle.h"

using Korvane::SpawnerType;

namespace {
float DefaultInterval() { return engine::Random::Range(1.1f, 2.2f); }
}  // namespace

void ObstacleSpawner::Awake() {
  MapObject::Awake();
  if (auto* level = LevelManager::Instance()) currentLevel = level->ShownCurrentLevel();
}

void ObstacleSpawner::Activate(BaseFloor* newOwner, float rate, bool putFirstObstacle) {
  Activate(newOwner, rate, &DefaultInterval, putFirstObstacle);
}

void ObstacleSpawner::Activate(BaseFloor* newOwner, float rate, Interval interval, bool putFirstObstacle) {
  owner = newOwner;
  speedRate = rate;
  if (!gameObject()->activeInHierarchy()) return;  // routines need a live object
  // A repeated activation would otherwise leave the old routines running and double the traffic.
  StopCoroutine(obstacleCor.handle);
  StopCoroutine(firstCor.handle);
  obstacleCor.handle = StartCoroutine(SpawnRoutine(interval ? std::move(interval) : Interval(&DefaultInterval)));
  if (putFirstObstacle) firstCor.handle = StartCoroutine(FirstTrafficRoutine());
}

void ObstacleSpawner::Deactivate() {
  StopCoroutine(obstacleCor.handle);
  StopCoroutine(firstCor.handle);
  MapObject::Deactivate();
}

void ObstacleSpawner::OnDeactivate() {
  StopCoroutine(obstacleCor.handle);
  StopCoroutine(firstCor.handle);
}

void ObstacleSpawner::OnCrash() { isCrash = true; }

// The interval is taken by value so that it lives in the routine's own frame across the waits.
engine::Routine ObstacleSpawner::SpawnRoutine(Interval interval) {
  co_await engine::WaitForSeconds(engine::Random::Range(0.3f, 2.0f));
  while (!isCrash) {
    Spawn(MyWorldPos());
    co_await engine::WaitForSeconds(interval());
  }
}

engine::Routine ObstacleSpawner::FirstTrafficRoutine() {
  for (int i = 0; i < 3; ++i) co_await engine::NextFrame{};
  int count = engine::Random::Range(1, 4);
  engine::Vector3 pos = MyWorldPos();
  for (int i = 0; i < count && !isCrash; ++i) {
    pos += Forward() * engine::Random::Range(8.0f, 20.0f);
    Spawn(pos);
    co_await engine::NextFrame{};
  }
}

Obstacle* ObstacleSpawner::Spawn(const engine::Vector3& spawnPos) { return Spawn(GetSpawnerType(), spawnPos); }

Obstacle* ObstacleSpawner::Spawn(SpawnerType type, const engine::Vector3& spawnPos) {
  auto* registry = Korvane::SpawnerManager::Instance();
  Obstacle* obstacle = registry ? registry->Spawn<Obstacle>(type) : nullptr;
  if (!obstacle) return nullptr;
  obstacle->MoveWorldPos(spawnPos);
  // Position and heading come before Init, which reads both for the slope and the body.
  obstacle->Look(Forward());
  // Init multiplies the rate by the kind's speed, so that speed is divided out here: with pace 6
  // and speedRate 1.5, speed 5 gets 1.8 and speed 8 gets 1.125, and both drive at 9.
  const float rate = pace > 0.0f && obstacle->Speed() > 0 ? speedRate * pace / static_cast<float>(obstacle->Speed())
                                                          : speedRate;
  obstacle->Init(owner.get(), laneLength * 3.3f, rate);
  return obstacle;
}

SpawnerType ObstacleSpawner::GetSpawnerType() const { return KindFor(currentLevel, engine::Random::value()); }

// The bounds are cumulative, so each share is the gap to the bound before: a v of 0.65 draws
// Police below level 30 and Truck from 30 on.
SpawnerType ObstacleSpawner::KindFor(int shownLevel, float v) {
  if (shownLevel < 30) {
    if (v < 0.2f) return SpawnerType::Taxi;
    if (v < 0.4f) return SpawnerType::Car;
    if (v < 0.5f) return SpawnerType::Bus;
    if (v < 0.7f) return SpawnerType::Police;
    if (v < 0.9f) return SpawnerType::Truck;
    return SpawnerType::Truck2;
  }
  if (v < 0.2f) return SpawnerType::Car;
  if (v < 0.4f) return SpawnerType::Taxi;
  if (v < 0.6f) return SpawnerType::Bus;
  if (v < 0.7f) return SpawnerType::Truck;
  if (v < 0.8f) return SpawnerType::Truck2;
  if (v < 0.88f) return SpawnerType::Truck3;
  if (v < 0.95f) return SpawnerType::Truck4;
  return SpawnerType::Truck5;
}

void ObstacleSpawner::Reflect(engine::FieldVisitor& v) {
  MapObject::Reflect(v);
  v.Field("laneLength", laneLength);
  v.Field("pace", pace);
}

CROSSWAY_REGISTER_COMPONENT(ObstacleSpawner);
