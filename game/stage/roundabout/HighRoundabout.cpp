/*
 * Lays a raised traffic circle as a side piece and runs its traffic. Awake saves the authored
 * angles; each Activate then builds the meshes if they are not there yet, applies the floor's
 * angles, starts the spawner and fills the entry switch's way-points. Vehicles take that path at
 * the entry switch and leave it at the exit switch. OnDeactivate undoes the placement: spawner,
 * ground strip, then the vehicles still around the circle.
 */
#include "game/stage/roundabout/HighRoundabout.h"

#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/core/ObjectSearcher.h"
#include "game/geometry/MeshMaker.h"
#include "game/geometry/ground/GroundManager.h"
#include "game/presentation/EnvironmentManager.h"
#include "game/stage/BaseFloor.h"
#include "game/stage/MapModel.h"
#include "game/stage/roundabout/CircleModel.h"
#include "game/stage/roundabout/RoundPath.h"
#include "game/traffic/ObstacleSpawner.h"

using engine::Vector3;

void HighRoundabout::Awake() {
  BaseSide::Awake();
  KeepAuthoredAngles();
}

void HighRoundabout::BuildCircle() {
  // The parts' own components are ready only once the whole template is awake.
  if (circleBuilt) return;
  circleBuilt = true;
  auto* env = EnvironmentManager::Instance();
  BuildRing(env);
  // The underside runs 0.1 wider than the road at both edges, 23.4 to 26.6 at the default radius
  // of 25, and faces down so that it shows from below.
  if (Korvane::MeshMaker* under = underMaker.get())
    CircleModel::BuildRing(*under, radius - kRingHalfWidth - 0.1f, radius + kRingHalfWidth + 0.1f, true);
  if (env) Paint(pillerParent.get(), env->TreeMat());
  // The roads in and out are the circle's own road; their pillars keep their concrete grey.
  if (env)
    for (engine::Transform* road : {startObstacleTrans.get(), endObstacleTrans.get()})
      if (road && road->childCount() > 0)
        if (engine::Transform* slab = road->GetChild(0)->Find("Slab")) Paint(slab, env->PlayerRoadMat());
}

Vector3 HighRoundabout::GetRoundPoint(float angle, float r) const { return RoundPath::Offset(angle, r); }

std::vector<Vector3> HighRoundabout::GetWayPoints(const Vector3& diff, const Vector3& startPos, float from, float to,
                                                  float radiusDiff) const {
  std::vector<Vector3> out;
  // Built about zero and shifted afterwards, so that Slerp inside Build swings about the circle's
  // centre and not the world origin.
  RoundPath::Build(out, engine::V3::zero, radius, startPos, from, to, radiusDiff);
  for (Vector3& p : out) p += diff;
  return out;
}

void HighRoundabout::Activate(BaseFloor* floor, const LevelTable::Floor& floorInfo) {
  BuildCircle();
  myFloor = floor;
  MyTrans()->setLocalRotation(engine::Quat::identity);
  isCrash = false;
  TakeFloorParams(floorInfo);
  if (engine::Transform* t = startObstacleTrans.get()) t->setLocalEulerAngles({0, static_cast<float>(startAngle), 0});
  if (engine::Transform* t = endObstacleTrans.get()) t->setLocalEulerAngles({0, static_cast<float>(endAngle), 0});

  // The spawner's pose is copied from obstaclePosTrans once, so the roads are turned before this
  // call.
  StartGenerator(floor);

  const Vector3 diff = MyWorldPos() + engine::V3::up * HEIGHT;
  // RoundPath counts from the near side while a yaw of 0 faces the far side, hence the half turn:
  // a startAngle of 90 becomes 270, on the +x side.
  const float from = static_cast<float>(startAngle) + 180.0f;
  const float to = static_cast<float>(endAngle) + 180.0f;
  if (ObstacleTurnaroundPoint* entry = startObstacleTurnaroundPoint.get()) {
    const Vector3 start = GetRoundPoint(from, radius + 2.0f);
    entry->transform()->setPosition(diff + start);
    std::vector<Vector3>& path = entry->WayPoints();
    RoundPath::Build(path, engine::V3::zero, radius, start, from, to, 0.25f);
    for (Vector3& p : path) p += diff;
  }
  // At radius + 7 the switch sits between the path's last two points, radius + 5 and radius + 10,
  // so a vehicle meets it before its way-points run out.
  if (ObstacleTurnaroundPoint* exit = endObstacleTurnaroundPoint.get())
    exit->transform()->setPosition(diff + GetRoundPoint(to, radius + 7.0f));

  if (floor) groundStrip = GroundManager::Instance()->PutGround(floor, floor->EndPos(), SideType::Ground, false);
}

void HighRoundabout::OnCrash() {
  // Just the first crash of a placement reaches the spawner; Activate clears the flag.
  if (isCrash) return;
  isCrash = true;
  CrashGenerator();
}

void HighRoundabout::OnDeactivate() {
  StopGenerator();
  if (BaseSide* strip = groundStrip.get()) strip->Deactivate();
  groundStrip = nullptr;
  // Vehicles up on the circle are out of reach of the floor's own clean-up.
  const float reach = radius + 30.0f;
  const Vector3 centre = MyWorldPos() + engine::V3::up * HEIGHT;
  for (engine::Collider* c : Korvane::ObjectSearcher::OverlapBox(centre, Vector3(reach, 1.5f, reach), ObstacleMask())) {
    auto* model = c->GetComponentInParent<Korvane::MapModel>();
    // A vehicle turns up once per collider; the activeSelf test skips one that is already switched
    // off.
    if (Korvane::MapObject* obj = model ? model->MapObj() : nullptr; obj && obj->gameObject()->activeSelf())
      obj->Deactivate();
  }
  BaseSide::OnDeactivate();
}

void HighRoundabout::Reflect(engine::FieldVisitor& v) {
  BaseSide::Reflect(v);
  ReflectCircle(v);
  v.Field("startObstacleTrans", startObstacleTrans);
  v.Field("endObstacleTrans", endObstacleTrans);
  v.Field("pillerParent", pillerParent);
  v.Field("underMaker", underMaker);
}

CROSSWAY_REGISTER_COMPONENT(HighRoundabout);
