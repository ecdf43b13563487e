/*
 * Runs the traffic of a street laid across a floor. ActivateFor stores the level and sizes, then
 * starts two coroutines: FirstTraffic sets a few vehicles along the street, and SpawnObstacle
 * feeds its two ends in turn. Both take lane points from GetMaxPos and pass them to PutObstacle,
 * which spawns, turns and starts the vehicle. The handle in obstacleCor covers the feeding loop
 * alone; it is stopped on a crash, on deactivation and before a new loop starts. Highway adds
 * pillar colouring, and Tunnel removes vehicles that drive into it.
 */
#include "game/stage/sides/SideRoad.h"

#include <cmath>

#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/presentation/EnvironmentManager.h"
#include "game/stage/BaseFloor.h"
#include "game/stage/FloorGimmick.h"
#include "game/stage/LevelManager.h"
#include "game/stage/MapModel.h"
#include "game/stage/SpawnerManager.h"
#include "game/traffic/ObstacleSpawner.h"

using engine::Vector3;
using Korvane::SpawnerType;

void SideRoad::ActivateFor(Korvane::MapObject* floor, float length, float width, int slope, Interval spawnInterval) {
  currentLevel = LevelManager::Instance()->CurrentLevel();
  myFloor = floor;
  roadLength = length;
  roadWidth = width;
  slopeAngle = slope;
  MapObject::Activate();
  isCrash = false;
  // One rate for the whole piece, from 0.7 to 1.4; a caller wanting its own must call
  // UpdateSpeedRate after activation, or this draw overwrites it.
  speedRate = engine::Mathf::Lerp(0.7f, 1.4f, engine::Random::value());
  // A piece activated again must not keep its former loop beside the new one.
  StopSpawn();
  obstacleCor.handle = StartCoroutine(SpawnObstacle(std::move(spawnInterval)));
  centerPos = sideFloor ? sideFloor->transform()->position() : MyWorldPos();
  StartCoroutine(FirstTraffic());
  UpdateSideRoadColor();
}

void SideRoad::StopSpawn() {
  StopCoroutine(obstacleCor.handle);
  obstacleCor.handle = {};
}

void SideRoad::UpdateSpawnInterval(Interval interval) {
  // The interval is read just once, at the start of the loop, so a new one needs a new loop.
  StopSpawn();
  obstacleCor.handle = StartCoroutine(SpawnObstacle(std::move(interval)));
}

void SideRoad::OnCrash() {
  if (isCrash) return;
  isCrash = true;
  StopSpawn();
}

void SideRoad::OnDeactivate() {
  StopSpawn();
  BaseSide::OnDeactivate();
}

void SideRoad::UpdateSideRoadColor() {
  if (auto* r = dynamic_cast<engine::MeshRenderer*>(sideFloor.get()))
    r->setSharedMaterial(EnvironmentManager::Instance()->SideRoadMat());
}

Vector3 SideRoad::GetMaxPos(bool isRight, bool isShift) const {
  // The street's own axes: on a straight floor its right is world right and its forward the
  // floor's pitched forward; on a turned floor both turn with it.
  const Vector3 right = StreetRight();
  // With length 40 the ends lie 20 either side of the centre, raised by 0.02.
  Vector3 p = centerPos + engine::V3::up * 0.02f + (isRight ? right : -right) * (roadLength / 2.0f);
  if (isShift) {
    const Vector3 forward = IsTurned()
                                ? MyTrans()->rotation() * engine::V3::forward
                                : engine::Quat::Euler(static_cast<float>(slopeAngle), 0, 0) * engine::V3::forward;
    // Width 3 shifts the right lane 0.75 back and the left lane 0.75 forward, leaving 1.5 between
    // opposing lanes.
    p += (isRight ? -forward : forward) * (roadWidth * 0.25f);
  }
  return p;
}

bool SideRoad::IsTurned() const {
  const Vector3 right = MyTrans()->rotation() * engine::V3::right;
  // A half turn leaves right.z near zero, so the sign of right.x is needed to notice it.
  return std::abs(right.z) > 1e-4f || right.x < 0.0f;
}

Vector3 SideRoad::StreetRight() const {
  return IsTurned() ? MyTrans()->rotation() * engine::V3::right : engine::V3::right;
}

float SideRoad::StreetHeading() const {
  if (!IsTurned()) return 0.0f;
  const Vector3 right = StreetRight();
  // The heading of the right axis less a quarter turn gives the forward heading: right (1, 0, 0)
  // gives 90 - 90 = 0, and right (0, 0, -1) gives 180 - 90 = 90.
  return std::atan2(right.x, right.z) * 57.29578f - 90.0f;
}

SpawnerType SideRoad::ObstacleKind(int level, float v) {
  // Streets draw their vehicles from the traffic generator's table.
  return ObstacleSpawner::KindFor(level, v);
}

void SideRoad::PutObstacle(const Vector3& spawnPos, bool isRightLane) {
  // A draw of exactly 1 belongs to the last kind.
  float v = std::min(engine::Random::value(), 0.99999f);
  engine::Transform* t = Korvane::SpawnerManager::Instance()->Spawn(ObstacleKind(currentLevel, v));
  if (!t) return;
  t->setPosition(spawnPos + engine::V3::up * 0.3f);
  t->setEulerAngles({0, StreetHeading() + (isRightLane ? -90.0f : 90.0f), 0});
  auto* floor = dynamic_cast<BaseFloor*>(myFloor.get());
  // On a floor that is not a BaseFloor the vehicle is placed and turned, but gets no Init and no
  // gimmick is told.
  if (!floor) return;
  if (auto* vehicle = t->GetComponent<FloorVehicle>()) vehicle->Init(floor, floor->RoadLength(), speedRate);
  if (FloorGimmick* gimmick = floor->Gimmick())
    if (auto* obstacle = t->GetComponent<Korvane::MapObject>()) gimmick->OnSpawnObstacle(obstacle);
}

engine::Routine SideRoad::SpawnObstacle(Interval interval) {
  // Called once, so the gap stays fixed for this loop; an empty function means 2 seconds.
  const float g = interval ? interval() : 2.0f;
  // A random delay keeps streets started together from spawning in step.
  co_await engine::WaitForSeconds{engine::Random::Range(0.3f, 2.0f)};
  while (true) {
    // The sides alternate, so each lane gets a vehicle every two gaps: with g = 1.5, one every 3
    // seconds.
    PutObstacle(GetMaxPos(false, true), false);
    co_await engine::WaitForSeconds{g};
    PutObstacle(GetMaxPos(true, true), true);
    co_await engine::WaitForSeconds{g};
  }
}

engine::Routine SideRoad::FirstTraffic() {
  // Road::Place may set the level's speed rate right after activating; waiting a frame lets the
  // first vehicles take it.
  co_await engine::NextFrame{};
  for (bool right : {false, true}) {
    // The upper bound is excluded, so a lane starts with 0, 1 or 2 vehicles.
    int count = engine::Random::Range(0, 3);
    Vector3 p = GetMaxPos(right, true);
    for (int i = 0; i < count; ++i) {
      // Steps inward from the lane's entry and adds up: from x = -20, steps of 10 and 15 give -10
      // and 5.
      p += (right ? -StreetRight() : StreetRight()) * engine::Random::Range(7.0f, 20.0f);
      PutObstacle(p, right);
      co_await engine::NextFrame{};
    }
  }
}

void SideRoad::Reflect(engine::FieldVisitor& v) {
  BaseSide::Reflect(v);
  v.Field("sideFloor", sideFloor);
  v.Field("speedRate", speedRate);
}

void Highway::Awake() {
  SideRoad::Awake();
  if (!pillerParent) return;
  auto mat = EnvironmentManager::Instance()->TreeMat();
  for (int i = 0; i < pillerParent->childCount(); ++i)
    if (auto* r = pillerParent->GetChild(i)->GetComponent<engine::MeshRenderer>()) r->setSharedMaterial(mat);
}

void Highway::Reflect(engine::FieldVisitor& v) {
  SideRoad::Reflect(v);
  v.Field("pillerParent", pillerParent);
}

void Tunnel::Awake() {
  if (auto* r = GetComponent<engine::MeshRenderer>()) r->setSharedMaterial(EnvironmentManager::Instance()->TreeMat());
}

void Tunnel::OnTriggerEnter(engine::Collider* other) {
  if (!other || !other->gameObject()->CompareTag("Obstacle")) return;
  auto* model = other->GetComponent<Korvane::MapModel>();
  // The collider may sit on a part below the model, so the parents are searched too.
  if (!model) model = other->gameObject()->GetComponentInParent<Korvane::MapModel>();
  Korvane::MapObject* vehicle = model ? model->MapObj() : nullptr;
  if (!vehicle) return;
  // Traffic enters the road out of a tunnel mouth: only a vehicle heading into the tunnel leaves.
  const Vector3 toTunnel = transform()->position() - vehicle->MyWorldPos();
  // The sign of the flat dot product tells the direction; height is ignored. With the tunnel 15
  // ahead in x, forward x = 1 gives 15 and the vehicle leaves, while -1 gives -15 and it stays.
  if (toTunnel.x * vehicle->Forward().x + toTunnel.z * vehicle->Forward().z <= 0.0f) return;
  vehicle->Deactivate();
}

CROSSWAY_REGISTER_COMPONENT(SideRoad);
CROSSWAY_REGISTER_COMPONENT(Highway);
CROSSWAY_REGISTER_COMPONENT(Tunnel);
