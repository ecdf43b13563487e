/*
 * Lays each floor against the end of the previous one, fills the wedge at corners with a curved
 * mesh, steers the player across and manages the cross traffic. Init stores the record and calls
 * Place, which starts from the previous floor's EndPos, so floors must be initialised in road
 * order. During play, UpdateForward gives the heading while IsReached compares distances from call
 * to call to tell when the next floor has been crossed. OnDeactivate clears the floor's traffic
 * and corner piece.
 */
#include "game/stage/BaseFloor.h"

#include <algorithm>

#include "engine/core/LayerMask.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/core/ObjectSearcher.h"
#include "game/geometry/MeshMaker.h"
#include "game/presentation/EnvironmentManager.h"
#include "game/stage/FloorGimmick.h"
#include "game/stage/MapModel.h"
#include "game/stage/SpawnerManager.h"

using engine::Vector3;
using Korvane::MapObject;
using Korvane::SpawnerType;

namespace {

Vector3 Turn(const Vector3& v, float heading) { return engine::Quat::Euler(0.0f, heading, 0.0f) * v; }
Vector3 Pitched(float pitch, const Vector3& v) { return engine::Quat::Euler(pitch, 0.0f, 0.0f) * v; }

uint32_t ObstacleMask() {
  static const uint32_t mask = engine::LayerMask::GetMask({"Obstacle"});
  return mask;
}

MapObject* MapObjectOf(engine::Collider* c) {
  auto* model = c ? c->GetComponentInParent<Korvane::MapModel>() : nullptr;
  return model ? model->MapObj() : nullptr;
}

// Quadratic curve by repeated interpolation: it starts at a, ends at c and is pulled toward b. At
// t = 0.5 the result is a/4 + b/2 + c/4.
Vector3 Bezier(Vector3 a, Vector3 b, const Vector3& c, float t) {
  a = engine::V3::LerpUnclamped(a, b, t);
  b = engine::V3::LerpUnclamped(b, c, t);
  return engine::V3::LerpUnclamped(a, b, t);
}

}  // namespace

void BaseFloor::SetParameter(BaseFloor* prevFloor, const LevelTable::Floor& floorInfo, float length, float width) {
  PrevFloor = prevFloor;
  roadLength = length;
  roadWidth = width;
  myFloorInfo = floorInfo;
  slopeAngle = floorInfo.slopeAngle;
  horizontalAngle = floorInfo.horizontalAngle;
  // The present position becomes the end, so a floor that never went through Place can still have
  // another laid after it.
  endPos_ = MyWorldPos();
}

void BaseFloor::Init(BaseFloor* prevFloor, const LevelTable::Floor& floorInfo, float length, float width, int floorNum,
                     int totalFloorNum) {
  // Cleared here, so SetNextFloor has to come after Init.
  NextFloor = nullptr;
  PrevFloor = prevFloor;
  roadLength = length;
  roadWidth = width;
  // A large start value makes the first IsReached call record a real distance, also on a reused
  // floor.
  prevDiff = 99999.0f;
  myFloorInfo = floorInfo;
  slopeAngle = floorInfo.slopeAngle;
  horizontalAngle = floorInfo.horizontalAngle;
  floorId = floorNum;
  totalFloorId = totalFloorNum;
  IsPassed = false;
  // Place reads the fields set above, and the gimmick is prepared last so that it finds the floor
  // in its final position.
  Place(floorInfo);
  if (FloorGimmick* g = Gimmick()) g->Prepare(this);
}

void BaseFloor::Place(const LevelTable::Floor& floorInfo) {
  const float w = roadWidth;
  engine::Transform* t = MyTrans();
  BaseFloor* prev = PrevFloor;
  // Without a previous floor the road starts three widths back, 9 units for a width of 3.
  // Otherwise the centre lies half a width along the previous slope plus half a width along this
  // one, so the two edges meet.
  if (!prev)
    t->setPosition(engine::V3::back * w * 3.0f);
  else
    t->setPosition(prev->EndPos() + Pitched(static_cast<float>(prev->slopeAngle), engine::V3::forward) * (w / 2) +
                   Pitched(static_cast<float>(slopeAngle), engine::V3::forward) * (w / 2));
  t->setLocalEulerAngles({static_cast<float>(slopeAngle), 0.0f, 0.0f});

  // The placement above knows only slopes, not headings, so a turned floor, or one following a
  // turned floor, is placed again along the previous floor's forward.
  if (prev && (horizontalAngle != 0 || prev->horizontalAngle != 0)) {
    const Vector3 prevForward = prev->Forward();
    t->setForward(prevForward);
    t->setPosition(prev->EndPos() + t->forward() * w);
    // Only the change of heading counts: 90 after 90 gives 0, and the floor runs straight on
    // without pivot or filler.
    const int turn = horizontalAngle - prev->horizontalAngle;
    if (turn != 0) {
      // The pivot is the inner corner of the turn, taken from the floor's own axes: on a sloped
      // floor a forward turned by 135 degrees would leave the corner's height behind.
      const Vector3 pivot = t->position() + (t->right() * (turn >= 1 ? 1.0f : -1.0f) - t->forward()) * (w / 2);
      t->RotateAround(pivot, engine::V3::up, static_cast<float>(turn));
    }
    // Tilting about the middle of the near edge keeps the join in place. Only the slope difference
    // is applied, because the copied forward already carries the previous slope.
    t->RotateAround(t->position() - t->forward() * (w / 2), t->right(),
                    static_cast<float>(slopeAngle - prev->slopeAngle));
    if (turn != 0) PutFiller(turn > 0);
  }
  // The step is included in endPos_, so the floors that follow keep the new height.
  t->setPosition(t->position() + t->up() * static_cast<float>(floorInfo.step));
  endPos_ = t->position();
}

void BaseFloor::PutFiller(bool isClockwise) {
  BaseFloor* prev = PrevFloor;
  if (!prev) return;
  const float w = roadWidth;
  const Vector3 E = prev->EndPos();
  const Vector3 Fp = prev->Forward();
  const Vector3 F = Forward();
  const Vector3 P = MyWorldPos();
  // The corners of the previous floor's far edge and of this floor's near edge, from each floor's
  // own axes, so that the piece meets both edges on sloped floors too.
  const Vector3 Rp = prev->MyTrans()->right();
  const Vector3 R = MyTrans()->right();
  const Vector3 farRight = E + (Fp + Rp) * (w / 2);
  const Vector3 farLeft = E + (Fp - Rp) * (w / 2);

  // A is the corner the road turns about and the origin of the mesh; the points below are relative
  // to it. On a clockwise turn p45 is therefore zero.
  const Vector3 A = isClockwise ? farRight : farLeft;
  const Vector3 p45 = farRight - A;
  const Vector3 pm45 = farLeft - A;
  const Vector3 q135 = P + (R - F) * (w / 2) - A;
  const Vector3 q225 = P + (-R - F) * (w / 2) - A;
  const Vector3 B = engine::V3::Normalize(Fp + F);
  // Pushes the middle control points away from the turn by a hundredth of the width, 0.03 for a
  // width of 3, so the side at the pivot does not collapse into a single point.
  const Vector3 O = Turn(B, isClockwise ? -90.0f : 90.0f) * w * 0.01f;

  // Whatever the turn, outer runs along the left edge of the road and inner along the right; the
  // names fit only a clockwise turn.
  const Vector3 outer[3] = {pm45, (pm45 + q225) / 2.0f + O, q225};
  const Vector3 inner[3] = {p45, (p45 + q135) / 2.0f + O, q135};
  const Vector3* first = isClockwise ? outer : inner;
  const Vector3* second = isClockwise ? inner : outer;

  std::vector<MeshInfo> sections;
  sections.reserve(11);
  // Eleven sections, with both s = 0 and s = 1 included, so the strip touches both floors.
  for (int i = 0; i <= 10; ++i) {
    const float s = static_cast<float>(i) / 10.0f;
    const Vector3 b1 = Bezier(first[0], first[1], first[2], s);
    const Vector3 b2 = Bezier(second[0], second[1], second[2], s);
    const Vector3 centre = (b1 + b2) / 2.0f;
    // Undoes the swap of first and second, so the right edge is passed before the left for either
    // turn.
    sections.emplace_back(centre, isClockwise ? b2 : b1, isClockwise ? b1 : b2);
  }
  // Each section faces the next one; the last has none and takes this floor's forward.
  for (size_t i = 0; i < sections.size(); ++i)
    sections[i].SetDirect(i + 1 < sections.size() ? engine::V3::Normalize(sections[i + 1].Pos - sections[i].Pos) : F);

  auto* maker = Korvane::SpawnerManager::Instance()->Spawn<Korvane::MeshMaker>(SpawnerType::MeshMaker);
  if (!maker) return;
  std::shared_ptr<engine::Material> mat;
  if (auto* env = EnvironmentManager::Instance()) mat = env->PlayerRoadMat();
  // The section points are offsets from A along world axes, hence this position and no rotation.
  maker->MoveWorldPos(A);
  maker->UpdateWorldRotation(engine::V3::zero);
  if (mat)
    maker->MakeMesh(sections, mat, true, 0.02f);
  else
    maker->MakeMesh(sections, true, 0.02f);
  filler_ = maker;
}

bool BaseFloor::IsReached(const engine::Transform* playerTrans) {
  if (!playerTrans) return false;
  const BaseFloor* target = NextFloor ? NextFloor : this;
  const Vector3 q = target->MyWorldPos() + Forward() * (roadWidth / 2);
  const Vector3 p = playerTrans->position();
  const float d = engine::V3::Distance(p, q);
  // While the player still gets closer, only the record is updated. The floor can count as reached
  // only on a call where the distance has grown, so this must be called repeatedly during the
  // approach.
  if (d < prevDiff) {
    prevDiff = d;
    return false;
  }
  // An unchanged distance, as with a standing car, is not moving away.
  if (d == prevDiff) return false;
  // With the target at z = 12 and a width of 3 the near edge is at 10.5, so a player at z = 11
  // gives -0.5 and has reached it.
  return target->MyWorldPos().z - roadWidth / 2 - p.z < 0.0f;
}

Vector3 BaseFloor::UpdateForward(float interval, const engine::Transform* playerTrans) {
  if (!playerTrans) return Forward();
  // The car is handed on only once it has crossed the next floor, so past this floor's far edge it
  // follows the floor it is driving on; otherwise it takes every corner and crest one floor late.
  Vector3 target = Forward();
  if (NextFloor && engine::V3::Dot(playerTrans->position() - MyWorldPos(), target) > roadWidth / 2)
    target = NextFloor->ApproachForward();
  // At an interval of 1/60 the heading moves a quarter of the way to the target.
  return engine::V3::Lerp(playerTrans->forward(), target, interval * 15.0f);
}

std::vector<MapObject*> BaseFloor::GetObstaclesOnRoad() {
  std::vector<MapObject*> result;
  // Half sizes: a 40 by 3 floor gives 20 and 1.4. Staying 0.1 short of the edges avoids picking up
  // what merely touches them from a neighbouring floor.
  const Vector3 half(roadLength / 2, 3.0f, roadWidth / 2 - 0.1f);
  for (engine::Collider* c : Korvane::ObjectSearcher::OverlapBox(MyWorldPos(), half, ObstacleMask())) {
    MapObject* obj = MapObjectOf(c);
    // Trains run on their own schedule and are never taken off with a floor.
    if (!obj || obj->MySpawnerType() == SpawnerType::Train) continue;
    // An object with several colliders is hit several times but listed once.
    if (std::find(result.begin(), result.end(), obj) == result.end()) result.push_back(obj);
  }
  return result;
}

void BaseFloor::OnDeactivate() {
  // Traffic is found by position, so this must run while the floor still stands where it was laid.
  for (MapObject* obj : GetObstaclesOnRoad()) obj->Deactivate();
  if (MapObject* f = filler_.get()) f->Deactivate();
  filler_ = nullptr;
}

Vector3 BaseFloor::GetMaxPos(bool isRight, bool isShift) {
  Vector3 p =
      MyWorldPos() + engine::V3::up * 0.02f + (isRight ? engine::V3::right : engine::V3::left) * (roadLength / 2);
  // A quarter of the width along the slope: 0.75 for a width of 3, backward at the right end and
  // forward at the left.
  if (isShift)
    p += Pitched(static_cast<float>(slopeAngle), isRight ? engine::V3::back : engine::V3::forward) * roadWidth * 0.25f;
  return p;
}

void BaseFloor::SpawnObstacle(SpawnerType type, const Vector3& spawnPos, bool isRightLane, float distance,
                              float speedRate) {
  engine::Transform* t = Korvane::SpawnerManager::Instance()->Spawn(type);
  if (!t) return;
  t->setPosition(spawnPos);
  // Each lane starts at its own end and faces across the floor toward the other.
  t->setEulerAngles({0.0f, isRightLane ? -90.0f : 90.0f, 0.0f});
  if (auto* vehicle = t->GetComponent<FloorVehicle>()) vehicle->Init(this, distance, speedRate);
  // Told last, so the gimmick gets an obstacle already positioned and, if it is a vehicle,
  // initialised.
  if (FloorGimmick* g = Gimmick())
    if (auto* obj = t->GetComponent<MapObject>()) g->OnSpawnObstacle(obj);
}

engine::Routine BaseFloor::DoClearObstacle(float width, float rotateAngle) {
  for (int i = 0; i < 3; ++i) co_await engine::NextFrame{};
  // These are half sizes: a width of 10 reaches 6 to each side, and the box extends 300 both ways
  // along its turned length. Unlike GetObstaclesOnRoad, this search does not spare trains.
  const auto hits = engine::Physics::OverlapBox(MyWorldPos(), Vector3(width * 0.6f, 10.0f, 300.0f),
                                                engine::Quat::Euler(0.0f, rotateAngle, 0.0f), ObstacleMask(),
                                                engine::QueryTriggerInteraction::Collide);
  for (engine::Collider* c : hits)
    if (MapObject* obj = MapObjectOf(c); obj && obj->gameObject()->activeSelf()) obj->Deactivate();
}

FloorGimmick* BaseFloor::Gimmick() const {
  return myFloorInfo.myGimmick.empty() ? nullptr : FloorGimmick::Find(myFloorInfo.myGimmick);
}

void BaseFloor::Reflect(engine::FieldVisitor& v) {
  MapObject::Reflect(v);
  v.Field("roadLength", roadLength);
  v.Field("roadWidth", roadWidth);
}

CROSSWAY_REGISTER_COMPONENT(BaseFloor);
