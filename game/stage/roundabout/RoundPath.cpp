/*
 * Turns angles on a circle into positions and strings them into a path: a blend in, points along
 * the ring, a blend out.
 */
#include "game/stage/roundabout/RoundPath.h"

#include <cmath>

namespace RoundPath {

namespace {
constexpr float kDeg = 0.017453292f;
constexpr float kStep = 15.0f;
}  // namespace

engine::Vector3 Offset(float angle, float radius) {
  const float a = (-90.0f - angle) * kDeg;
  return {radius * std::cos(a), 0.0f, radius * std::sin(a)};
}

void Build(std::vector<engine::Vector3>& out, const engine::Vector3& centre, float radius,
           const engine::Vector3& startPos, float from, float to, float radiusDiff) {
  out.clear();
  out.push_back(startPos);
  const engine::Vector3 p1 = centre + Offset(from + kStep, radius);
  out.push_back(engine::V3::Slerp(startPos, p1, 0.5f));
  out.push_back(p1);
  // From 270 to 90 becomes 270 to 450, half a lap; equal angles give no lap.
  if (to < from) to += 360.0f;
  const int n = static_cast<int>(std::abs(from - to) / kStep);
  // The ring points stop short of the end angle to leave room for the blend out: from 0 to 100, n
  // is 6 and they lie at 30, 45, 60 and 75.
  for (int i = 2; i <= n - 1; ++i) out.push_back(centre + Offset(from + kStep * static_cast<float>(i), radius + radiusDiff));
  const engine::Vector3 last = out.back();
  const engine::Vector3 q = centre + Offset(to, radius + 2.0f);
  out.push_back(engine::V3::Slerp(last, q, 0.5f));
  out.push_back(q);
  out.push_back(centre + Offset(to, radius + 5.0f));
  out.push_back(centre + Offset(to, radius + 10.0f));
}

}  // namespace RoundPath
