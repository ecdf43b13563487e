#include "game/bot/DrivePlanner.h"

#include <algorithm>
#include <cmath>

namespace bot {

using engine::Vector3;

Vector3 PointAlong(std::span<const Vector3> path, float distance, Vector3* heading) {
  if (path.empty()) return Vector3(0.0f);
  Vector3 dir(0.0f, 0.0f, 1.0f);
  for (size_t i = 1; i < path.size(); ++i) {
    Vector3 seg = path[i] - path[i - 1];
    float len = glm::length(seg);
    if (len < 1e-4f) continue;
    dir = seg / len;
    if (distance <= len) {
      if (heading) *heading = dir;
      return path[i - 1] + dir * distance;
    }
    distance -= len;
  }
  if (heading) *heading = dir;
  return path.back() + dir * distance;
}

namespace {

// The car as a short segment of circles along its heading against a vehicle's box, both grown by
// the car's radius; only the ground plane matters, heights only rule out bridges and tunnels.
bool Touches(const Vector3& carCenter, const Vector3& heading, const CarMotion& car, const SeenVehicle& v,
             float seconds, float margin) {
  const Vector3 c = v.center + v.velocity * seconds;
  if (std::fabs(carCenter.y - c.y) > v.halfExtents.y + 2.0f) return false;
  const float ex = v.halfExtents.x + car.radius + margin;
  const float ez = v.halfExtents.z + car.radius + margin;
  for (float along : {-car.halfLength, 0.0f, car.halfLength}) {
    Vector3 p = carCenter + heading * along;
    if (std::fabs(p.x - c.x) <= ex && std::fabs(p.z - c.z) <= ez) return true;
  }
  return false;
}

}  // namespace

float TimeToContact(const CarMotion& car, std::span<const SeenVehicle> vehicles, Finger finger,
                    const PlannerSettings& settings) {
  float speed = car.speed;
  float travelled = 0.0f;
  for (float t = 0.0f; t <= settings.horizon; t += settings.step) {
    Vector3 heading;
    const Vector3 at = PointAlong(car.path, travelled, &heading);
    for (const SeenVehicle& v : vehicles)
      if (Touches(at, heading, car, v, t, settings.margin)) return t;
    if (finger == Finger::Down)
      speed = std::min(car.maxSpeed, speed + car.accelerate * settings.step);
    else
      speed = std::max(0.0f, speed - car.brake * settings.step);
    travelled += speed * settings.step;
  }
  return -1.0f;
}

Verdict Decide(const CarMotion& car, std::span<const SeenVehicle> vehicles, const PlannerSettings& settings) {
  Verdict v;
  v.hitIfDown = TimeToContact(car, vehicles, Finger::Down, settings);
  if (v.hitIfDown < 0.0f) return v;
  v.hitIfUp = TimeToContact(car, vehicles, Finger::Up, settings);
  // Lifting helps when it avoids the contact or puts it off; otherwise pushing through is the
  // better chance.
  if (v.hitIfUp < 0.0f || v.hitIfUp > v.hitIfDown) v.finger = Finger::Up;
  return v;
}

}  // namespace bot
