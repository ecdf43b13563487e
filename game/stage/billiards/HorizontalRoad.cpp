/*
 * Stretches the centre strip to the lane's length and builds the drivable bend that joins the lane
 * to the road next to it. The base class places the floor first, and the strip is fitted after
 * that. For the bend, two curves around the corner are cut into sections by LaneCurve, and a
 * pooled mesh maker turns them into road.
 */
#include "game/stage/billiards/HorizontalRoad.h"

#include <cmath>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/geometry/MeshMaker.h"
#include "game/presentation/EnvironmentManager.h"
#include "game/stage/billiards/LaneCurve.h"

using engine::Vector3;
using namespace LaneCurve;

void HorizontalRoad::Place(const LevelTable::Floor& floorInfo) {
  BilliardsRoad::Place(floorInfo);
  if (engine::MeshRenderer* r = centerFloor.get()) {
    engine::Transform* t = r->transform();
    const Vector3 s = t->localScale();
    t->setLocalScale({s.x, s.y, static_cast<float>(laneLength)});
    t->setLocalPosition({t->localPosition().x, t->localPosition().y, 0.0f});
  }
}

void HorizontalRoad::PutFiller(const Vector3& P, const Vector3& Fp, const Vector3& F, bool isClockwise) {
  const float w = roadWidth;
  const float theta = static_cast<float>(directAngle);
  // Shrinks the backward nudge of the bend as the angle grows: 30 degrees gives 1.1 - 0.33 = 0.77
  // and 90 gives 0.1, while under 9 degrees the cap holds it at 1.
  const float k = std::min(1.1f - engine::Mathf::Clamp01(std::abs(theta) / 90.0f), 1.0f);
  const float e = isClockwise ? -90.0f : 90.0f;
  const Vector3 n = engine::V3::Normalize(F + Fp);
  const Vector3 nm(-n.x, n.y, n.z);
  const Vector3 A0 = Turn(Fp, e) * w - Fp * 2.4f;
  const Vector3 A2 = Turn(F, e) * w + F * 2.4f;
  // Pushes the outer curve's control point out further on sharper turns: one road width at 0
  // degrees, 1.5 at 30, two at 90.
  const float bulge = engine::Mathf::Lerp(1.0f, 2.0f, std::sin(std::abs(theta) * kDeg));
  const Vector3 first[3] = {A0, engine::V3::Lerp(A0, A2, 0.4f) + nm * w * bulge, A2};
  const Vector3 second[3] = {-Fp * 2.4f, engine::V3::zero, F * 2.4f};

  std::vector<MeshInfo> sections;
  BendSections(sections, first, second, isClockwise, Forward());
  // The 45 degree step of w / 2 * sqrt(2) equals half a road width on and half a width across.
  const Vector3 at = P + Turn(Fp, isClockwise ? 45.0f : -45.0f) * (w / 2) * kSqrt2 - Fp * 0.2f * k +
                     engine::V3::up * 0.03f;
  auto* maker = TakeMaker<Korvane::MeshMaker>(Korvane::SpawnerType::MeshMaker, at);
  if (!maker) return;
  maker->UpdateDirect(isClockwise);
  // The bend is road the car drives on.
  auto* env = EnvironmentManager::Instance();
  if (env && env->PlayerRoadMat())
    maker->MakeMesh(sections, env->PlayerRoadMat(), true, 0.0f);
  else
    maker->MakeMesh(sections, true, 0.0f);
}

CROSSWAY_REGISTER_COMPONENT(HorizontalRoad);
