/*
 * Lays a middle lane beyond a near traffic lane and drives the two side lanes along with it. The
 * side lanes are switched on and off with this floor and get their size and angle when it is
 * placed. The distance needed to cross the near lane, lineDiff, is worked out while the road is
 * made; the painted filler and the obstacle query both rely on it afterwards.
 */
#include "game/stage/billiards/ThreeLineRoad.h"

#include <cmath>

#include "engine/scene/ComponentRegistry.h"
#include "game/geometry/FanMaker.h"
#include "game/geometry/MeshMaker.h"
#include "game/stage/billiards/LaneCurve.h"

using engine::Vector3;
using namespace LaneCurve;

void ThreeLineRoad::OnActivate() {
  BilliardsRoad::OnActivate();
  for (LaneRoad* lane : {leftLaneRoad.get(), rightLaneRoad.get()})
    if (lane) lane->Activate();
}

void ThreeLineRoad::OnDeactivate() {
  BilliardsRoad::OnDeactivate();
  for (LaneRoad* lane : {leftLaneRoad.get(), rightLaneRoad.get()})
    if (lane) lane->Deactivate();
}

void ThreeLineRoad::Place(const LevelTable::Floor& floorInfo) {
  BilliardsRoad::Place(floorInfo);
  // Cars come up the two side lanes.
  LayStreet(true, 4.5f + roadWidth);
  for (LaneRoad* lane : {leftLaneRoad.get(), rightLaneRoad.get()}) {
    if (!lane) continue;
    lane->SetParameter(PrevFloor, floorInfo, roadLength, roadWidth);
    lane->SetRoadLength(laneLength);
    lane->RemoveObstacle(static_cast<float>(directAngle));
  }
}

void ThreeLineRoad::MakeRoad() {
  const float w = roadWidth;
  const float L = static_cast<float>(laneLength);
  const float theta = static_cast<float>(directAngle);
  const Vector3 Fp = PrevForward();
  const Vector3 f = Turn(engine::V3::forward, theta);
  // The middle lane starts as far on as it takes to cross the near one.
  lineDiff = w / std::cos((90.0f - std::abs(theta)) * kDeg);
  const Vector3 b = EndPos() + Fp * lineDiff;
  const float s = std::sin((90.0f - std::abs(theta)) * kDeg);
  // Pulls the lane back along the old road by half a width times cos(theta): for w = 4 at 30
  // degrees, about 1.73.
  const Vector3 h = -Fp * s * (w / 2);
  const Vector3 pos = b + f * (L / 2) + h + engine::V3::up * 0.02f;
  LayLane(pos, b + f * L + h * 2.0f + Fp * lineDiff, SideType::Ground);
  // The first floor has no predecessor, so a spot one road width behind the entry stands in for
  // its centre.
  PutFiller(PrevFloor ? PrevFloor->MyWorldPos() : EndPos() - Fp * w, Fp, f, isRightStraight);
}

void ThreeLineRoad::PutFiller(const Vector3& P, const Vector3& Fp, const Vector3& F, bool isClockwise) {
  const float w = roadWidth;
  const float theta = static_cast<float>(directAngle);
  const float k = std::min(1.2f - engine::Mathf::Clamp01(std::abs(theta) / 90.0f), 1.0f);
  // Unlike lineDiff, q keeps the angle's sign: 30 clockwise and -30 anticlockwise both give A =
  // -2w * F, pointing back along the lane.
  const float q = std::cos((90.0f - theta) * kDeg);
  const Vector3 A = F * (w / q) * (isClockwise ? -1.0f : 1.0f);
  const Vector3 C = Turn(F, isClockwise ? -90.0f : 90.0f) * w;

  std::vector<MeshInfo> fan;
  fan.reserve(21);
  for (int i = 0; i <= 20; ++i) {
    // The fan's tip is the local origin; its rim curves from A to C, a road width to the side of
    // the lane.
    const Vector3 rim = Bezier(A, A + Fp * w, C, static_cast<float>(i) / 20.0f);
    if (isClockwise)
      fan.emplace_back(rim / 2.0f, engine::V3::zero, rim);
    else
      fan.emplace_back(rim / 2.0f, rim, engine::V3::zero);
  }
  const Vector3 Q = P + Turn(Fp, isClockwise ? 45.0f : -45.0f) * (w / 2) * kSqrt2 - Fp * 0.3f * k + Fp * lineDiff +
                    engine::V3::up * 0.03f;
  if (auto* maker = TakeMaker<Korvane::FanMaker>(Korvane::SpawnerType::FanMaker, Q)) {
    maker->UpdateDirect(isClockwise);
    PaintLine(maker, fan);
  }

  std::vector<MeshInfo> band;
  band.reserve(2);
  for (int i = 0; i < 2; ++i) {
    // Two sections lineDiff apart make a slanted band across the near lane. Its maker sits
    // lineDiff behind the fan's, so the band ends where the fan's tip lies.
    const Vector3 shift = Fp * (lineDiff * static_cast<float>(i));
    MeshInfo m((A / 2.0f) + shift, Fp);
    m.SetMeshWidth(shift, A + shift);
    band.push_back(m);
  }
  if (auto* maker = TakeMaker<Korvane::MeshMaker>(Korvane::SpawnerType::MeshMaker, Q - Fp * lineDiff)) {
    maker->UpdateDirect(isClockwise);
    PaintLine(maker, band);
  }
}

// The middle lane starts lineDiff further on, so the search box is made that much deeper.
std::vector<Korvane::MapObject*> ThreeLineRoad::GetObstaclesOnRoad() { return ObstaclesOnLane(lineDiff); }

void ThreeLineRoad::Reflect(engine::FieldVisitor& v) {
  BilliardsRoad::Reflect(v);
  v.Field("leftLaneRoad", leftLaneRoad);
  v.Field("rightLaneRoad", rightLaneRoad);
}

CROSSWAY_REGISTER_COMPONENT(ThreeLineRoad);
