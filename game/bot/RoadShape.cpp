#include "game/bot/RoadShape.h"

#include <algorithm>

namespace bot {

namespace {
constexpr float kOnPath = 1.5f;  // drawn this close to a circle's path, the car is on it
constexpr float kLevel = 0.1f;   // a corner this little ahead is reached

engine::Vector3 Flat(const engine::Vector3& v) { return {v.x, 0.0f, v.z}; }
}  // namespace

bool JoinedCircle(std::span<const engine::Vector3> points, const engine::Vector3& pos, const engine::Vector3& heading) {
  if (points.size() < 2) return false;
  const engine::Vector3 at = Flat(pos);
  // Short of the first point the car is still on the approach, however close to the path.
  if (glm::dot(at - Flat(points[0]), Flat(points[1] - points[0])) < 0.0f) return false;
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    const engine::Vector3 a = Flat(points[i]);
    const engine::Vector3 ab = Flat(points[i + 1]) - a;
    const float len2 = glm::dot(ab, ab);
    if (len2 < 1e-6f) continue;
    const float t = std::clamp(glm::dot(at - a, ab) / len2, 0.0f, 1.0f);
    if (glm::length(at - (a + ab * t)) < kOnPath && glm::dot(ab, Flat(heading)) > 0.0f) return true;
  }
  return false;
}

bool CornerAhead(const engine::Vector3& corner, const engine::Vector3& entering, const engine::Vector3& leaving,
                 const engine::Vector3& pos, const engine::Vector3& heading) {
  // The corner is passed across the line through it that halves the turn.
  const engine::Vector3 to = Flat(corner - pos);
  engine::Vector3 across = Flat(glm::normalize(entering) + glm::normalize(leaving));
  // Turned right round, the road comes back beside itself: the corner is passed on reaching it.
  if (glm::length(across) < 0.2f) across = Flat(entering);
  return glm::dot(to, Flat(heading)) > kLevel && glm::dot(to, across) > kLevel;
}

}  // namespace bot
