/*
 * Places a traffic circle in the player's way and takes the car round it. Place works from the
 * previous floor's end: it fixes the near point, the centre and the new end, then fills two paths,
 * one for the player from the near to the far side and one for the vehicles, kept in the entry
 * switch. Reached gives the player its path and Passed withdraws it. The spawner started in Place
 * runs until OnDeactivate, and the first crash is passed on to it.
 */
#include "game/stage/roundabout/Roundabout.h"

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/core/ObjectSearcher.h"
#include "game/geometry/FanMaker.h"
#include "game/presentation/EnvironmentManager.h"
#include "game/stage/FloorPlayer.h"
#include "game/stage/MapModel.h"
#include "game/stage/roundabout/CircleModel.h"
#include "game/stage/roundabout/RoundPath.h"
#include "game/traffic/ObstacleSpawner.h"

using engine::Vector3;
using Korvane::MapObject;

// The authored angles must be saved before the first Place, which overwrites startAngle and
// endAngle.
void Roundabout::Awake() {
  BilliardsRoad::Awake();
  KeepAuthoredAngles();
  wayPoints.reserve(16);
}

void Roundabout::BuildCircle() {
  // The parts' own components are ready only once the whole template is awake.
  if (circleBuilt) return;
  circleBuilt = true;
  auto* env = EnvironmentManager::Instance();
  BuildRing(env);
  if (Korvane::FanMaker* island = islandMaker.get()) {
    // The grass ends where the ring's inner edge begins, at 23.5 for the default radius of 25.
    CircleModel::BuildDisc(*island, radius - kRingHalfWidth);
    if (env) Paint(island->transform(), env->GrassMat());
  }
  if (env) Paint(islandTree.get(), env->TreeMat());
}

// Place puts roundPart at the centre and the floor itself at the near point, one radius before it,
// so both branches then give the same position.
Vector3 Roundabout::Centre() const {
  return roundPart ? roundPart->position() : MyWorldPos() + engine::V3::forward * radius;
}

Vector3 Roundabout::GetRoundPoint(float angle, float r) const { return Centre() + RoundPath::Offset(angle, r); }

std::vector<Vector3> Roundabout::GetWayPoints(const Vector3& startPos, float from, float to, float radiusDiff) const {
  std::vector<Vector3> out;
  RoundPath::Build(out, Centre(), radius, startPos, from, to, radiusDiff);
  return out;
}

void Roundabout::Place(const LevelTable::Floor& floorInfo) {
  BuildCircle();
  const float w = roadWidth;
  TakeFloorParams(floorInfo);

  const Vector3 prevEnd = PrevFloor ? PrevFloor->EndPos() : engine::V3::back * (w * 3.0f + w / 2);
  Vector3 b = PrevFloor ? prevEnd + engine::V3::forward * (w / 2) : engine::V3::back * (w * 3.0f);
  // With the previous end at z 100, a road width of 4 and the default sizes, b lies at 100 + 2 + 7
  // = 109, the centre at 134, the far switch at 159 and endPos_ at 164.5.
  b.z += sideRoadLength;
  MyTrans()->setPosition(b);
  MyTrans()->setLocalEulerAngles({static_cast<float>(slopeAngle), 0.0f, 0.0f});
  if (TurnaroundPoint* start = startTurnaroundPoint.get()) {
    start->transform()->setPosition(b);
    start->Activate(this, true);
  }
  const Vector3 centre = b + engine::V3::forward * radius;
  if (engine::MeshRenderer* c = centerFloor.get()) c->transform()->setPosition(centre);
  // Centre() reads this transform, so it has to move before GetRoundPoint places the vehicles'
  // switches below.
  if (engine::Transform* r = roundPart.get()) r->setPosition(centre);
  if (TurnaroundPoint* end = endTurnaroundPoint.get()) {
    end->transform()->setPosition(centre + engine::V3::forward * radius);
    end->Activate(this, false);
  }
  endPos_ = centre + engine::V3::forward * (radius + sideRoadLength - 1.5f);

  // On the ring the player keeps 0.1 inside the middle line, while the vehicles' path below runs
  // 0.5 outside it.
  RoundPath::Build(wayPoints, centre, radius, prevEnd + engine::V3::forward * (sideRoadLength - 1.0f), 0.0f, 180.0f,
                   -0.1f);

  if (engine::Transform* road = startObstacleRoad.get()) road->setLocalEulerAngles({0, static_cast<float>(startAngle), 0});
  if (engine::Transform* road = endObstacleRoad.get()) road->setLocalEulerAngles({0, static_cast<float>(endAngle), 0});

  StartGenerator(this);

  const float from = static_cast<float>(startAngle) + 180.0f;
  const float to = static_cast<float>(endAngle) + 180.0f;
  if (ObstacleTurnaroundPoint* entry = startObstacleTurnaroundPoint.get()) {
    const Vector3 p = GetRoundPoint(from, radius + 2.0f);
    entry->transform()->setPosition(p);
    RoundPath::Build(entry->WayPoints(), centre, radius, p, from, to, 0.5f);
  }
  if (ObstacleTurnaroundPoint* exit = endObstacleTurnaroundPoint.get())
    exit->transform()->setPosition(GetRoundPoint(to, radius + 7.0f));

  // Grass under the whole circle, from the approach road's start to past the far road.
  for (Vector3 p = b - engine::V3::forward * sideRoadLength; p.z < endPos_.z + w; p += engine::V3::forward * w)
    PutStrip(p, sideType);
  UpdateCenterColor();
}

void Roundabout::Reached(const engine::Transform* playerTrans) {
  // FollowPath is given the address of wayPoints, which the next Place rewrites, so Passed has to
  // withdraw it first.
  if (FloorPlayer* player = FloorPlayer::Find()) player->FollowPath(&wayPoints);
  BilliardsRoad::Reached(playerTrans);
}

void Roundabout::Passed() {
  if (FloorPlayer* player = FloorPlayer::Find()) player->FollowPath(nullptr);
  BilliardsRoad::Passed();
}

// The heading stays straight ahead even on the bend, since the way-points carry the turn.
Vector3 Roundabout::UpdateForward(float, const engine::Transform*) { return engine::V3::forward; }

void Roundabout::OnCrash() {
  if (isCrash) return;
  isCrash = true;
  CrashGenerator();
}

void Roundabout::OnDeactivate() {
  StopGenerator();
  // Cleared here so that a crash in the next placement reaches the new spawner.
  isCrash = false;
  BilliardsRoad::OnDeactivate();
}

void Roundabout::UpdateCenterColor() {
  auto* env = EnvironmentManager::Instance();
  if (!env || !env->PlayerRoadMat()) return;
  if (engine::MeshRenderer* c = centerFloor.get()) c->setSharedMaterial(env->PlayerRoadMat());
  // Paint ignores a null root, so a template may lack some of these roads.
  for (engine::Transform* t : {startObstacleRoad.get(), endObstacleRoad.get(), startPlayerRoad.get(), endPlayerRoad.get()})
    Paint(t, env->PlayerRoadMat());
}

std::vector<MapObject*> Roundabout::GetObstaclesOnRoad() {
  std::vector<MapObject*> result;
  // The circle and the roads in and out of it.
  const float reach = radius + 30.0f;
  for (engine::Collider* c : Korvane::ObjectSearcher::OverlapBox(Centre(), Vector3(reach, 4.0f, reach), ObstacleMask())) {
    auto* model = c->GetComponentInParent<Korvane::MapModel>();
    MapObject* obj = model ? model->MapObj() : nullptr;
    // A vehicle with several colliders is found several times but listed once.
    if (obj && std::find(result.begin(), result.end(), obj) == result.end()) result.push_back(obj);
  }
  return result;
}

void Roundabout::Reflect(engine::FieldVisitor& v) {
  BilliardsRoad::Reflect(v);
  ReflectCircle(v);
  v.Field("startObstacleRoad", startObstacleRoad);
  v.Field("endObstacleRoad", endObstacleRoad);
  v.Field("startPlayerRoad", startPlayerRoad);
  v.Field("endPlayerRoad", endPlayerRoad);
  v.Field("islandMaker", islandMaker);
  v.Field("islandTree", islandTree);
}

CROSSWAY_REGISTER_COMPONENT(Roundabout);
