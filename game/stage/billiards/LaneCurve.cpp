/*
 * Supplies the shared bend geometry: a pair of quadratic curves is sampled into mesh sections,
 * which a mesh maker can then paint as line.
 */
#include "game/stage/billiards/LaneCurve.h"

#include "game/geometry/MeshMaker.h"
#include "game/presentation/EnvironmentManager.h"

using engine::Vector3;

namespace LaneCurve {

Vector3 Turn(const Vector3& v, float heading) { return engine::Quat::Euler(0.0f, heading, 0.0f) * v; }

Vector3 Bezier(Vector3 a, Vector3 b, const Vector3& c, float t) {
  // Order matters: a moves toward b while b still holds the control point. At t = 0.5 the result
  // is a/4 + b/2 + c/4.
  a = engine::V3::LerpUnclamped(a, b, t);
  b = engine::V3::LerpUnclamped(b, c, t);
  return engine::V3::LerpUnclamped(a, b, t);
}

void BendSections(std::vector<MeshInfo>& out, const Vector3 (&outer)[3], const Vector3 (&inner)[3], bool isClockwise,
                  const Vector3& lastForward) {
  out.clear();
  out.reserve(21);
  for (int i = 0; i <= 20; ++i) {
    const float t = static_cast<float>(i) / 20.0f;
    const Vector3 b1 = Bezier(outer[0], outer[1], outer[2], t);
    const Vector3 b2 = Bezier(inner[0], inner[1], inner[2], t);
    // The two edges swap with the turn's direction, so a section's sides keep their order
    // whichever way the lane bends.
    out.emplace_back((b1 + b2) / 2.0f, isClockwise ? b2 : b1, isClockwise ? b1 : b2);
  }
  // Needs a second pass, since each heading is taken from the next section's position.
  for (size_t i = 0; i < out.size(); ++i)
    out[i].SetDirect(i + 1 < out.size() ? engine::V3::Normalize(out[i + 1].Pos - out[i].Pos) : lastForward);
}

void PaintLine(Korvane::MeshMaker* maker, const std::vector<MeshInfo>& sections) {
  auto* env = EnvironmentManager::Instance();
  if (env && env->AdditionalLineMat())
    maker->MakeMesh(sections, env->AdditionalLineMat(), false, 0.02f);
  else
    maker->MakeMesh(sections, false, 0.02f);
}

}  // namespace LaneCurve
