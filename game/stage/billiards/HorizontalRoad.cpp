#include "game/stage/billiards/HorizontalRoad.h"

#include <cmath>

#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/geometry/MeshMaker.h"
#include "game/presentation/EnvironmentManager.h"

using engine::Vector3;

namespace {

constexpr float kDeg = 0.017453292f;
constexpr float kSqrt2 = 1.4142135f;

Vector3 Turn(const Vector3& v, float heading) { return engine::Quat::Euler(0.0f, heading, 0.0f) * v; }

Vector3 Bezier(Vector3 a, Vector3 b, const Vector3& c, float t) {
  a = engine::V3::LerpUnclamped(a, b, t);
  b = engine::V3::LerpUnclamped(b, c, t);
  return engine::V3::LerpUnclamped(a, b, t);
}

}  // namespace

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
  const float k = std::min(1.1f - engine::Mathf::Clamp01(std::abs(theta) / 90.0f), 1.0f);
  const float e = isClockwise ? -90.0f : 90.0f;
  const Vector3 n = engine::V3::Normalize(F + Fp);
  const Vector3 nm(-n.x, n.y, n.z);
  const Vector3 A0 = Turn(Fp, e) * w - Fp * 2.4f;
  const Vector3 A2 = Turn(F, e) * w + F * 2.4f;
  const float bulge = engine::Mathf::Lerp(1.0f, 2.0f, std::sin(std::abs(theta) * kDeg));
  const Vector3 first[3] = {A0, engine::V3::Lerp(A0, A2, 0.4f) + nm * w * bulge, A2};
  const Vector3 second[3] = {-Fp * 2.4f, engine::V3::zero, F * 2.4f};

  std::vector<MeshInfo> sections;
  sections.reserve(21);
  for (int i = 0; i <= 20; ++i) {
    const float t = static_cast<float>(i) / 20.0f;
    const Vector3 b1 = Bezier(first[0], first[1], first[2], t);
    const Vector3 b2 = Bezier(second[0], second[1], second[2], t);
    sections.emplace_back((b1 + b2) / 2.0f, isClockwise ? b2 : b1, isClockwise ? b1 : b2);
  }
  for (size_t i = 0; i < sections.size(); ++i)
    sections[i].SetDirect(i + 1 < sections.size() ? engine::V3::Normalize(sections[i + 1].Pos - sections[i].Pos)
                                                  : Forward());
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
