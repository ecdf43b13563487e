/*
 * Runs the traffic of one side lane. Activation starts two coroutines: one sets a few vehicles
 * along the lane at the outset, the other keeps sending more from its far back end. Both put
 * vehicles out through the same routine and stop once the crash flag is set. A separate clearing
 * pass removes other objects standing on the lane's line.
 */
#include "game/stage/billiards/LaneRoad.h"

#include <algorithm>

#include "engine/core/LayerMask.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/stage/FloorGimmick.h"
#include "game/stage/LevelManager.h"
#include "game/stage/SpawnerManager.h"
#include "game/stage/MapModel.h"
#include "game/traffic/Obstacle.h"
#include "game/traffic/ObstacleSpawner.h"

using engine::Vector3;

void LaneRoad::Awake() {
  BaseFloor::Awake();
  // Its traffic is that of the level being played.
  if (auto* level = LevelManager::Instance()) currentLevel = level->ShownCurrentLevel();
}

void LaneRoad::OnActivate() {
  BaseFloor::OnActivate();
  isCrash = false;
  // Stops whatever an earlier activation left running, so that a lane activated twice does not
  // spawn on two timetables.
  StopCoroutine(obstacleCor.handle);
  StopCoroutine(firstCor.handle);
  obstacleCor.handle = StartCoroutine(SpawnRoutine());
  firstCor.handle = StartCoroutine(FirstTraffic());
}

void LaneRoad::OnDeactivate() {
  StopCoroutine(obstacleCor.handle);
  StopCoroutine(firstCor.handle);
  obstacleCor.handle = {};
  firstCor.handle = {};
  BaseFloor::OnDeactivate();
}

// Both flags are ignored, as the lane has a single entry: with a length of 20 it lies 30 behind
// the centre.
Vector3 LaneRoad::GetMaxPos(bool, bool) {
  return MyWorldPos() + engine::V3::up * 0.02f - Forward() * static_cast<float>(laneLength) * 1.5f;
}

void LaneRoad::PutVehicle(const Vector3& at) {
  // Keeps the roll strictly below 1 before it picks the kind of vehicle.
  const float v = std::min(engine::Random::value(), 0.99999f);
  engine::Transform* t = Korvane::SpawnerManager::Instance()->Spawn(ObstacleSpawner::KindFor(currentLevel, v));
  if (!t) return;
  t->setPosition(at);
  t->setForward(Forward());
  // At a length of 20 this is 66, so a vehicle from the back end, 30 behind the centre, gets as
  // far as 36 past it.
  if (auto* vehicle = t->GetComponent<FloorVehicle>()) vehicle->Init(this, static_cast<float>(laneLength) * 3.3f, 1.0f);
  if (FloorGimmick* g = Gimmick())
    if (auto* obj = t->GetComponent<Korvane::MapObject>()) g->OnSpawnObstacle(obj);
}

engine::Routine LaneRoad::SpawnRoutine() {
  co_await engine::WaitForSeconds(engine::Random::Range(0.3f, 2.0f));
  // The flag is tested again after each wait, so a crash during the pause lets no further vehicle
  // out.
  while (!isCrash) {
    PutVehicle(GetMaxPos(false, false) + engine::V3::up * 0.5f);
    co_await engine::WaitForSeconds(engine::Random::Range(1.5f, 4.0f));
  }
}

engine::Routine LaneRoad::FirstTraffic() {
  for (int i = 0; i < 3; ++i) co_await engine::NextFrame{};
  const int count = engine::Random::Range(1, 4);
  // Read only after the three frames, so the vehicles line up with where the lane stands by then.
  const Vector3 from = GetMaxPos(false, false);
  Vector3 p = from;
  for (int i = 0; i < count && !isCrash; ++i) {
    // The gaps add up from one vehicle to the next. With a length of 20 the row ends once it is
    // more than 46 from the back end.
    p += Forward() * engine::Random::Range(8.0f, 20.0f);
    // None beyond the tunnel the street ends in.
    if (engine::V3::Distance(p, from) > 2.0f * static_cast<float>(laneLength) + 6.0f) break;
    PutVehicle(p);
    co_await engine::NextFrame{};
  }
}

void LaneRoad::RemoveObstacle(float angle) { StartCoroutine(ClearRoutine(angle)); }

engine::Routine LaneRoad::ClearRoutine(float angle) {
  for (int i = 0; i < 3; ++i) co_await engine::NextFrame{};
  static const uint32_t mask = engine::LayerMask::GetMask({"Obstacle"});
  const auto hits = engine::Physics::OverlapBox(MyWorldPos(), Vector3(roadWidth * 0.6f, 10.0f, 300.0f),
                                                engine::Quat::Euler(0.0f, angle, 0.0f), mask,
                                                engine::QueryTriggerInteraction::Collide);
  for (engine::Collider* c : hits) {
    auto* model = c->GetComponentInParent<Korvane::MapModel>();
    Korvane::MapObject* obj = model ? model->MapObj() : nullptr;
    // An object with several colliders turns up more than once; after its first hit it is inactive
    // and skipped here.
    if (!obj || !obj->gameObject()->activeSelf()) continue;
    // Only vehicles bound to this very lane stay; those of another floor are cleared like the
    // rest.
    if (auto* vehicle = dynamic_cast<Obstacle*>(obj); vehicle && vehicle->MyFloor() == this) continue;
    obj->Deactivate();
  }
}

CROSSWAY_REGISTER_COMPONENT(LaneRoad);
