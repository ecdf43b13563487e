/*
 * Runs car traffic along a lane, and along a bridge that shares the lane's behaviour. Place lays
 * the lane, reads the speed rate and starts two routines: one keeps sending cars from the lane's
 * far back end, the other spreads a few along it at the start. Both handles are kept, so
 * StopTraffic can end the routines when the floor is deactivated or traffic is restarted.
 */
#include "game/stage/billiards/BilliardsCarRoad.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/stage/LevelManager.h"
#include "game/traffic/ObstacleSpawner.h"

using engine::Vector3;

void BilliardsCarRoad::Awake() {
  BilliardsRoad::Awake();
  if (auto* level = LevelManager::Instance()) currentLevel = level->ShownCurrentLevel();
}

void BilliardsCarRoad::OnActivate() {
  BilliardsRoad::OnActivate();
  // SpawnRoutine loops only while this is false, so a reused floor must clear it.
  isCrash = false;
  StopTraffic();
}

void BilliardsCarRoad::Place(const LevelTable::Floor& floorInfo) {
  BilliardsRoad::Place(floorInfo);
  speedRate = floorInfo.freeParam3;
  // Needs the new speedRate, and has to follow the base Place, whose own street fitting it
  // replaces.
  LayTraffic();
  StartTraffic(true);
}


void BilliardsCarRoad::StartTraffic(bool withFirstTraffic) {
  // Ends routines still running, so that a second start does not double the traffic.
  StopTraffic();
  if (speedRate <= 0.0f || !gameObject()->activeInHierarchy()) return;
  obstacleCor.handle = StartCoroutine(SpawnRoutine());
  if (withFirstTraffic) firstCor.handle = StartCoroutine(FirstTraffic());
}

void BilliardsCarRoad::StopTraffic() {
  StopCoroutine(obstacleCor.handle);
  StopCoroutine(firstCor.handle);
  obstacleCor.handle = {};
  firstCor.handle = {};
}

void BilliardsCarRoad::OnDeactivate() {
  StopTraffic();
  BilliardsRoad::OnDeactivate();
}

void BilliardsCarRoad::PutCar(const Vector3& at) {
  // A draw of exactly 1 belongs to the last kind.
  const float v = std::min(engine::Random::value(), 0.99999f);
  SpawnObstacle(ObstacleSpawner::KindFor(currentLevel, v), at, false, static_cast<float>(laneLength) * 3.3f,
                speedRate);
}

engine::Routine BilliardsCarRoad::SpawnRoutine() {
  co_await engine::WaitForSeconds(engine::Random::Range(0.3f, 2.0f));
  while (!isCrash) {
    PutCar(GetMaxPos(false, false));
    co_await engine::WaitForSeconds(engine::Random::Range(1.1f, 2.2f));
  }
}

engine::Routine BilliardsCarRoad::FirstTraffic() {
  // Waits as many frames as ClearLane does before it sweeps the lane.
  for (int i = 0; i < 3; ++i) co_await engine::NextFrame{};
  if (speedRate <= 0.0f) co_return;
  const int count = engine::Random::Range(1, 4);
  const Vector3 from = GetMaxPos(false, false);
  Vector3 p = from;
  for (int i = 0; i < count && !isCrash; ++i) {
    // The start lies 1.5 lane lengths behind the centre. For a lane of 10 the limit below is 26
    // from there, or 11 past the centre.
    p += Forward() * engine::Random::Range(8.0f, 20.0f);
    // None beyond the tunnel the street ends in.
    if (engine::V3::Distance(p, from) > 2.0f * static_cast<float>(laneLength) + 6.0f) break;
    PutCar(p);
    co_await engine::NextFrame{};
  }
}

void BaseBridge::Place(const LevelTable::Floor& floorInfo) {
  // Skips BilliardsCarRoad::Place, which would also start the first traffic.
  BilliardsRoad::Place(floorInfo);
  speedRate = floorInfo.freeParam3;
  LayTraffic();
  // A straight bridge without traffic is only as long as the way across.
  if (directAngle >= -4 && directAngle <= 4 && floorInfo.freeParam3 <= 0.0f)
    FitStreet(-static_cast<float>(laneLength) / 2, static_cast<float>(laneLength) / 2);
  for (engine::Transform* rail : {railLeft.get(), railRight.get()})
    if (rail) rail->setLocalScale({1.0f, 1.0f, std::max(1.0f, static_cast<float>(laneLength) - 1.0f)});
  StartTraffic(false);
}

void BaseBridge::Reflect(engine::FieldVisitor& v) {
  BilliardsCarRoad::Reflect(v);
  v.Field("railLeft", railLeft);
  v.Field("railRight", railRight);
}

CROSSWAY_REGISTER_COMPONENT(BilliardsCarRoad);
CROSSWAY_REGISTER_COMPONENT(BaseBridge);
