/*
 * Lays a straight lane at an angle to world forward, joining the floor before it to the floor
 * after it. Place takes angle and length from the record, MakeRoad works out centre and end, and
 * LayLane sets the transform, turnaround points, street and ground strips. The exit corner waits
 * for SetNextFloor, since it depends on the next floor's heading. While the player is on the lane,
 * the two turnaround points decide the heading and when the lane is done. Strips and painted
 * corners are remembered in two lists, which OnDeactivate empties.
 */
#include "game/stage/billiards/BilliardsRoad.h"

#include <algorithm>
#include <cmath>

#include "engine/core/LayerMask.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/core/ObjectSearcher.h"
#include "game/geometry/FanMaker.h"
#include "game/geometry/MeshMaker.h"
#include "game/geometry/ground/GroundManager.h"
#include "game/presentation/EnvironmentManager.h"
#include "game/presentation/camera/CameraProvider.h"
#include "game/presentation/camera/TargetTrackingCamera.h"
#include "game/stage/FloorGimmick.h"
#include "game/stage/MapModel.h"
#include "game/stage/SpawnerManager.h"
#include "game/stage/billiards/LaneCurve.h"
#include "game/traffic/Obstacle.h"

using engine::Vector3;
using Korvane::MapObject;
using Korvane::SpawnerType;
using namespace LaneCurve;

namespace {

// Below this the lane runs straight on and needs no painted curve.
constexpr int kStraightAngle = 2;

uint32_t ObstacleMask() {
  static const uint32_t mask = engine::LayerMask::GetMask({"Obstacle"});
  return mask;
}

// Climbs from the collider to the MapModel above it. The result is null for a null collider or one
// without a model, so callers have to test it.
MapObject* MapObjectOf(engine::Collider* c) {
  auto* model = c ? c->GetComponentInParent<Korvane::MapModel>() : nullptr;
  return model ? model->MapObj() : nullptr;
}

// Does nothing when there is no camera provider or its tracker is of another kind.
void UseApproach(bool canUse) {
  auto* provider = Korvane::CameraProvider::Instance();
  if (auto* tracking = provider ? dynamic_cast<Korvane::TargetTrackingCamera*>(provider->Tracker()) : nullptr)
    tracking->UpdateUseApproach(canUse);
}

}  // namespace

// The first floor of a chain has no floor before it and takes world forward instead.
Vector3 BilliardsRoad::PrevForward() const {
  return PrevFloor ? PrevFloor->Forward() : engine::V3::forward;
}

void BilliardsRoad::Place(const LevelTable::Floor& floorInfo) {
  AirSpace::Place(floorInfo);
  directAngle = floorInfo.freeParam1;
  // The sign of the angle gives the side of the turn; 0 counts as right.
  isRightStraight = floorInfo.freeParam1 >= 0;
  laneLength = floorInfo.freeParam2;
  MakeRoad();
}

void BilliardsRoad::MakeRoad() {
  const float w = roadWidth;
  const float L = static_cast<float>(laneLength);
  const float theta = static_cast<float>(directAngle);
  const Vector3 E = EndPos();
  const Vector3 Fp = PrevForward();
  const Vector3 f = Turn(engine::V3::forward, theta);
  // This equals the cosine of the angle, so the pull back h shrinks as the lane turns away. With a
  // road width of 3, h is 1.5 long at 0 degrees and 0.75 at 60.
  const float s = std::sin((90.0f - std::abs(theta)) * kDeg);
  const Vector3 h = -Fp * s * (w / 2);
  const Vector3 pos = E + f * (L / 2) + h + engine::V3::up * 0.02f;
  // For a straight lane of length 10 and width 3 with E at z 0, the centre is at z 3.5 and the end
  // at z 7.
  LayLane(pos, E + f * L + h * 2.0f, sideType);
  // PutFiller divides by the sine of the angle, so an angle at or near 0 must not get there.
  if (std::abs(directAngle) <= kStraightAngle) return;
  // Without a floor before it, the corner is placed one road width behind E.
  PutFiller(PrevFloor ? PrevFloor->MyWorldPos() : E - Fp * w, Fp, f, isRightStraight);
}

void BilliardsRoad::LayLane(const Vector3& pos, const Vector3& endPos, SideType firstStrip) {
  const float L = static_cast<float>(laneLength);
  const float theta = static_cast<float>(directAngle);
  const Vector3 Fp = PrevForward();
  const Vector3 f = Turn(engine::V3::forward, theta);
  // The transform comes first: the street is fitted in its local space, and PutSideFloor and
  // ClearLane read positions that depend on it.
  MyTrans()->setPosition(pos);
  MyTrans()->setRotation(engine::Quat::Euler(0.0f, theta, 0.0f));
  endPos_ = endPos;

  if (TurnaroundPoint* start = startTurnaroundPoint.get()) {
    // PutSideFloor counts its strips from this point, so it has to be moved before that call.
    start->transform()->setPosition(pos - f * (L / 2));
    start->Activate(this, true);
    start->SetEnter(Fp);
    start->SetExit(f);
  }
  if (TurnaroundPoint* end = endTurnaroundPoint.get()) {
    end->transform()->setPosition(pos + f * (L / 2));
    // Its enter and exit headings are set in SetNextFloor, once the next floor is known.
    end->Activate(this, false);
  }
  // Room to turn on and off the lane at both ends.
  FitStreet(-L / 2 - 3.0f, L / 2 + 3.0f);
  // Only this strip, at the lane's start, takes the type passed in; PutSideFloor lays the others
  // with sideType.
  PutStrip(pos - f * (L / 2), firstStrip);
  PutSideFloor(f, endPos_);
  StartCoroutine(ClearLane(roadWidth, theta));
}

void BilliardsRoad::SetNextFloor(BaseFloor* nextFloor) {
  AirSpace::SetNextFloor(nextFloor);
  if (!nextFloor) return;
  if (TurnaroundPoint* end = endTurnaroundPoint.get()) {
    end->SetEnter(Forward());
    end->SetExit(nextFloor->Forward());
  }
  if (std::abs(directAngle) > kStraightAngle)
    PutFiller(nextFloor->MyWorldPos(), -nextFloor->Forward(), -Forward(), isRightStraight);
}

void BilliardsRoad::PutStrip(const Vector3& at, SideType type) {
  if (BaseSide* side = GroundManager::Instance()->PutGround(this, at, type, false)) {
    // Clearing the list keeps its capacity, so a reused floor reserves only once.
    if (sideStrips.capacity() == 0) sideStrips.reserve(24);
    sideStrips.push_back(side);
  }
}

// Both limits are z values in the lane's own space, with 0 at its centre. From -8 to 8 gives a
// length of 16 centred on 0; from -17.2 to 12 gives 29.2 centred on -2.6.
void BilliardsRoad::FitStreet(float from, float to) {
  const float length = to - from;
  if (engine::MeshRenderer* street = centerFloor.get()) {
    engine::Transform* t = street->transform();
    const Vector3 s = t->localScale();
    t->setLocalScale({s.x, s.y, length});
    const Vector3 p = t->localPosition();
    t->setLocalPosition({p.x, p.y, (from + to) / 2});
  }
  if (engine::Transform* marks = streetMarks.get()) {
    // The marks are scaled relative to streetLength, which therefore must not be 0, while the
    // street takes the length itself as its scale.
    marks->setLocalScale({1.0f, 1.0f, length / streetLength});
    const Vector3 p = marks->localPosition();
    marks->setLocalPosition({p.x, p.y, (from + to) / 2});
  }
}

// Has to run after LayLane, because its FitStreet call replaces the shorter street laid there.
// Without traffic the tunnels are hidden and that street stays.
void BilliardsRoad::LayStreet(bool traffic, float clearance) {
  for (engine::Transform* t : {tunnelIn.get(), tunnelOut.get()})
    if (t) t->gameObject()->SetActive(traffic);
  if (!traffic) return;
  const float L = static_cast<float>(laneLength);
  const float angle = std::abs(static_cast<float>(directAngle));
  // Far enough past the end that the mouth stands clear of the road the car turns back onto.
  const float past = angle > 2.0f ? std::max(6.0f, clearance / std::sin(angle * kDeg)) : 6.0f;
  // For a lane of 10 the street starts at -17.2 and the entry tunnel stands at -16.2, just behind
  // the -15 where GetMaxPos puts new cars.
  const float back = -1.5f * L - 2.2f;
  const float ahead = L / 2 + past + 1.0f;
  FitStreet(back, ahead);
  if (engine::Transform* t = tunnelIn.get()) t->setLocalPosition({0.0f, t->localPosition().y, back + 1.0f});
  if (engine::Transform* t = tunnelOut.get()) t->setLocalPosition({0.0f, t->localPosition().y, ahead - 1.0f});
}

void BilliardsRoad::PutSideFloor(const Vector3& forward, const Vector3& endPos) {
  const float w = roadWidth;
  TurnaroundPoint* start = startTurnaroundPoint.get();
  Vector3 p = start ? start->transform()->position() : MyWorldPos();
  Vector3 d = engine::V3::forward * w;
  if (std::abs(directAngle) > kStraightAngle) {
    // Each strip steps as far sideways as the lane does over one floor's depth.
    const float c = w * std::tan(std::abs(static_cast<float>(directAngle)) * kDeg);
    d += engine::V3::right * (forward.x > 0.0f ? c : -c);
  }
  // Steps before the first strip, as LayLane has already laid the one at the start. With width 3,
  // a start at z -1.5 and an end at z 7, strips go to 1.5, 4.5 and 7.5; 10.5 is past the limit of
  // 10.
  for (p += d; p.z < endPos.z + w; p += d) PutStrip(p, sideType);
}

// Paints the corner between a floor at P heading along Fp and a lane heading along F. Two rows of
// three points describe the edges of the bend, BendSections turns them into sections and a pooled
// maker draws them.
void BilliardsRoad::PutFiller(const Vector3& P, const Vector3& Fp, const Vector3& F, bool isClockwise) {
  const float w = roadWidth;
  const float theta = static_cast<float>(directAngle);
  // Stays at 1 up to 9 degrees, then falls to 0.6 at 45 and 0.1 at 90, which weakens the shift
  // against Fp below.
  const float k = std::min(1.1f - engine::Mathf::Clamp01(std::abs(theta) / 90.0f), 1.0f);
  const float q = std::cos((90.0f - theta) * kDeg);
  const float e = isClockwise ? -90.0f : 90.0f;
  // q is the sine of the signed angle. As isClockwise follows that sign, the two signs cancel and
  // A points against F for both turns. At 30 degrees and width 3 it is 6 * 0.98 = 5.88 long.
  const Vector3 A = F * (w / q) * (isClockwise ? -1.0f : 1.0f) * 0.98f;
  const Vector3 first[3] = {A, A + Fp * w, Turn(F, e) * 0.98f * w + F * 2.4f};
  const Vector3 second[3] = {-Fp * 2.4f, engine::V3::zero, F * 2.4f};

  std::vector<MeshInfo> sections;
  BendSections(sections, first, second, isClockwise, Forward());
  // Half the width times the root of 2 is half the diagonal of a floor square, so this goes from
  // the middle of the square to its corner: 2.12 units for width 3.
  const Vector3 at = P + Turn(Fp, isClockwise ? 45.0f : -45.0f) * (w / 2) * kSqrt2 - Fp * 0.2f * k +
                     engine::V3::up * 0.03f;
  auto* maker = TakeMaker<Korvane::MeshMaker>(SpawnerType::MeshMaker, at);
  if (!maker) return;
  maker->UpdateDirect(isClockwise);
  PaintLine(maker, sections);
}

template <class T>
T* BilliardsRoad::TakeMaker(SpawnerType type, const Vector3& pos) {
  auto* maker = Korvane::SpawnerManager::Instance()->Spawn<T>(type);
  if (!maker) return nullptr;
  maker->MoveWorldPos(pos);
  maker->UpdateWorldRotation(engine::V3::zero);
  if (meshMakerList.capacity() == 0) meshMakerList.reserve(4);
  // Remembered so that OnDeactivate can give the maker up together with the floor.
  meshMakerList.push_back(maker);
  return maker;
}

// The template's body is in this source file, so the kinds used from other sources have to be
// instantiated here.
template Korvane::MeshMaker* BilliardsRoad::TakeMaker<Korvane::MeshMaker>(SpawnerType, const Vector3&);
template Korvane::FanMaker* BilliardsRoad::TakeMaker<Korvane::FanMaker>(SpawnerType, const Vector3&);

Vector3 BilliardsRoad::UpdateForward(float interval, const engine::Transform* playerTrans) {
  // A turnaround point with ExitPlayer set decides the heading, the start point before the end
  // point.
  if (TurnaroundPoint* start = startTurnaroundPoint.get(); start && start->ExitPlayer) return start->GetForward();
  if (TurnaroundPoint* end = endTurnaroundPoint.get(); end && end->ExitPlayer) return end->GetForward();
  if (!playerTrans) return Forward();
  // Turns the player gradually toward the lane: an interval of 0.02 covers 6 percent of the
  // difference.
  return engine::V3::Lerp(playerTrans->forward(), Forward(), interval * 3.0f);
}

bool BilliardsRoad::IsReached(const engine::Transform*) {
  TurnaroundPoint* end = endTurnaroundPoint.get();
  // A lane without an end point never counts as reached.
  return end && end->IsPassed;
}

void BilliardsRoad::Passed() {
  IsPassed = true;
  // Switched on here and off again in Reached, so the two calls have to come as a pair.
  UseApproach(true);
}

void BilliardsRoad::Reached(const engine::Transform*) { UseApproach(false); }

Vector3 BilliardsRoad::GetMaxPos(bool, bool) {
  // For a lane of 10 this is 15 behind the centre, one full lane length before the lane's start.
  // Both flags are ignored.
  return MyWorldPos() + engine::V3::up * 0.02f - Forward() * static_cast<float>(laneLength) * 1.5f;
}

void BilliardsRoad::SpawnObstacle(SpawnerType type, const Vector3& spawnPos, bool, float distance, float speedRate) {
  engine::Transform* t = Korvane::SpawnerManager::Instance()->Spawn(type);
  if (!t) return;
  t->setPosition(spawnPos);
  t->setForward(Forward());
  // Position and heading are set before Init, and the gimmick is told last, so both find the
  // obstacle in place.
  if (auto* vehicle = t->GetComponent<FloorVehicle>()) vehicle->Init(this, distance, speedRate);
  if (FloorGimmick* g = Gimmick())
    if (auto* obj = t->GetComponent<MapObject>()) g->OnSpawnObstacle(obj);
}

std::vector<MapObject*> BilliardsRoad::GetObstaclesOnRoad() { return ObstaclesOnLane(0.0f); }

std::vector<MapObject*> BilliardsRoad::ObstaclesOnLane(float extraDepth) {
  std::vector<MapObject*> result;
  float depth = 0.0f;
  // The box is not turned with the lane, so its depth has to cover the z span between the two
  // turning points. A span of 10 and a width of 3 give a half depth of 6.5 plus extraDepth.
  if (startTurnaroundPoint && endTurnaroundPoint)
    depth = std::abs(endTurnaroundPoint->transform()->position().z - startTurnaroundPoint->transform()->position().z);
  const Vector3 half(roadLength, 3.0f, roadWidth / 2 + depth / 2 + extraDepth);
  for (engine::Collider* c : Korvane::ObjectSearcher::OverlapBox(MyWorldPos(), half, ObstacleMask())) {
    MapObject* obj = MapObjectOf(c);
    // An object with several colliders is hit several times but listed once.
    if (obj && std::find(result.begin(), result.end(), obj) == result.end()) result.push_back(obj);
  }
  return result;
}

// Removes obstacles of other floors from the lane, using a box turned by the lane's angle. The
// position is read after the three frames of waiting, not when the routine starts.
engine::Routine BilliardsRoad::ClearLane(float width, float rotateAngle) {
  for (int i = 0; i < 3; ++i) co_await engine::NextFrame{};
  const auto hits = engine::Physics::OverlapBox(MyWorldPos(), Vector3(width * 0.6f, 10.0f, 300.0f),
                                                engine::Quat::Euler(0.0f, rotateAngle, 0.0f), ObstacleMask(),
                                                engine::QueryTriggerInteraction::Collide);
  for (engine::Collider* c : hits) {
    MapObject* obj = MapObjectOf(c);
    // Several colliders can lead to the same object, which is inactive after the first one has
    // been handled.
    if (!obj || !obj->gameObject()->activeSelf()) continue;
    // The lane's first cars may already be on it.
    if (auto* vehicle = dynamic_cast<Obstacle*>(obj); vehicle && vehicle->MyFloor() == this) continue;
    obj->Deactivate();
  }
}

void BilliardsRoad::OnDeactivate() {
  AirSpace::OnDeactivate();
  for (auto& m : meshMakerList)
    if (MapObject* obj = m.get()) obj->Deactivate();
  // Emptied so that a reused floor does not deactivate objects that may by then serve another
  // floor.
  meshMakerList.clear();
  for (auto& s : sideStrips)
    if (BaseSide* side = s.get()) side->Deactivate();
  sideStrips.clear();
}

void BilliardsRoad::Reflect(engine::FieldVisitor& v) {
  AirSpace::Reflect(v);
  v.Field("directAngle", directAngle);
  v.Field("laneLength", laneLength);
  v.Field("startTurnaroundPoint", startTurnaroundPoint);
  v.Field("endTurnaroundPoint", endTurnaroundPoint);
  v.Field("streetMarks", streetMarks);
  v.Field("streetLength", streetLength);
  v.Field("tunnelIn", tunnelIn);
  v.Field("tunnelOut", tunnelOut);
}

CROSSWAY_REGISTER_COMPONENT(BilliardsRoad);
