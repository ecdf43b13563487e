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

// The speed gap closes as (1 - t/T)²: lifted, the car runs v·T/3; held, it covers
// top·t - (top - v)·T/3·(1 - (1 - t/T)³) until it reaches top speed at T.
float CarMotion::StopDistance() const { return std::max(0.0f, speed) * std::max(0.05f, stopSeconds) / 3.0f; }

float CarMotion::TimeToCover(float distance) const {
  if (distance <= 0.0f) return 0.0f;
  const float v = std::max(0.0f, speed);
  const float top = std::max(v, maxSpeed);
  const float T = std::max(0.05f, pushSeconds);
  const auto covered = [&](float t) {
    const float left = 1.0f - std::min(1.0f, t / T);
    return top * t - (top - v) * T / 3.0f * (1.0f - left * left * left);
  };
  if (covered(T) < distance) return T + (distance - covered(T)) / std::max(0.1f, top);
  float lo = 0.0f, hi = T;
  for (int i = 0; i < 30; ++i) {
    const float mid = (lo + hi) / 2;
    (covered(mid) < distance ? lo : hi) = mid;
  }
  return hi;
}

Vector3 PredictedCenter(const SeenVehicle& v, float seconds) {
  const float w = v.turnRate;
  if (std::fabs(w) < 1e-3f) return v.center + v.velocity * seconds;
  // The velocity turns at a steady rate: the path is an arc.
  const float s = std::sin(w * seconds) / w;
  const float c = (1.0f - std::cos(w * seconds)) / w;
  const float x = v.velocity.x, z = v.velocity.z;
  return v.center + Vector3(x * s - z * c, v.velocity.y * seconds, x * c + z * s);
}

namespace {

constexpr float kStanding = 1.0f;  // units a second: slower than this the car is as good as standing

// The car as a short segment of circles along its heading against a vehicle's box, both grown by
// the car's radius; only the ground plane matters, heights only rule out bridges and tunnels.
// `radius` and `reach` (from the middle to the front and back circles) give the car's size.
bool Touches(const Vector3& carCenter, const Vector3& heading, float radius, float reach, const SeenVehicle& v,
             float seconds, float margin) {
  const Vector3 c = PredictedCenter(v, seconds);
  if (std::fabs(carCenter.y - c.y) > v.halfExtents.y + 2.0f) return false;
  const float ex = v.halfExtents.x + radius + margin;
  const float ez = v.halfExtents.z + radius + margin;
  for (float along : {-reach, 0.0f, reach}) {
    Vector3 p = carCenter + heading * along;
    if (std::fabs(p.x - c.x) <= ex && std::fabs(p.z - c.z) <= ez) return true;
  }
  return false;
}

float ContactLiftingAfter(const CarMotion& car, std::span<const SeenVehicle> vehicles, float liftAfter,
                          const PlannerSettings& settings, bool drawnSize) {
  // With the room kept round it, the car's ends reach a radius past its front and back circles;
  // as drawn, its ends are where the bodywork ends.
  const float radius = drawnSize ? car.drawnHalfWidth : car.radius;
  const float reach = drawnSize ? std::max(0.0f, car.halfLength - car.drawnHalfWidth) : car.halfLength;
  float speed = car.speed;
  float travelled = 0.0f;
  float phaseStart = 0.0f;  // when the finger last changed
  float fromSpeed = car.speed;
  bool pushing = liftAfter > 0.0f;
  for (float t = 0.0f; t <= settings.horizon; t += settings.step) {
    Vector3 heading;
    const Vector3 at = PointAlong(car.path, travelled, &heading);
    for (const SeenVehicle& v : vehicles)
      if (Touches(at, heading, radius, reach, v, t, settings.margin)) return t;
    if (pushing && t >= liftAfter) {
      pushing = false;
      phaseStart = t;
      fromSpeed = speed;
    }
    const float into = t + settings.step - phaseStart;
    if (pushing) {
      const float left = 1.0f - std::min(1.0f, into / std::max(0.05f, car.pushSeconds));
      speed = car.maxSpeed - (car.maxSpeed - fromSpeed) * left * left;
    } else {
      const float left = 1.0f - std::min(1.0f, into / std::max(0.05f, car.stopSeconds));
      speed = fromSpeed * left * left;
    }
    travelled += speed * settings.step;
  }
  return -1.0f;
}

}  // namespace

float TimeToContactLiftingAfter(const CarMotion& car, std::span<const SeenVehicle> vehicles, float liftAfter,
                                const PlannerSettings& settings) {
  return ContactLiftingAfter(car, vehicles, liftAfter, settings, false);
}

float TimeToContact(const CarMotion& car, std::span<const SeenVehicle> vehicles, Finger finger,
                    const PlannerSettings& settings) {
  return TimeToContactLiftingAfter(car, vehicles, finger == Finger::Down ? settings.horizon + 1.0f : 0.0f, settings);
}

Verdict Decide(const CarMotion& car, std::span<const SeenVehicle> vehicles, const PlannerSettings& settings) {
  Verdict v;
  v.hitIfDown = TimeToContact(car, vehicles, Finger::Down, settings);
  if (v.hitIfDown < 0.0f) return v;
  // Driving on is safe while some way of lifting later still stops clear of everything: soon after
  // the next look (room to stop before the danger), or once across the way ahead (a gap in the
  // traffic, then a stop before the next street).
  for (float liftAfter : {0.0f, 0.2f, 0.35f, 0.5f, 0.7f, 0.9f, 1.2f, 1.5f}) {
    const float hit = TimeToContactLiftingAfter(car, vehicles, settings.reaction + liftAfter, settings);
    if (liftAfter == 0.0f) v.hitIfLiftedSoon = hit;
    if (hit < 0.0f) return v;
  }
  v.hitIfUp = TimeToContact(car, vehicles, Finger::Up, settings);
  // Lifting helps when it avoids the contact or puts it off; otherwise pushing through is the
  // better chance.
  if (v.hitIfUp < 0.0f || v.hitIfUp > v.hitIfDown) {
    v.finger = Finger::Up;
    return v;
  }
  // A stop that only grazes the room kept round the traffic and round the car touches nothing:
  // better than driving on into it (a car stopped with its nose by a passing lane would otherwise
  // set off).
  PlannerSettings tight = settings;
  tight.margin = 0.0f;
  // Standing, the car is judged by its drawn size: setting off from a stand into a passing car
  // is a sure hit, a graze of the room kept round the car is not.
  if (ContactLiftingAfter(car, vehicles, 0.0f, tight, car.speed < kStanding) < 0.0f) v.finger = Finger::Up;
  return v;
}

}  // namespace bot
