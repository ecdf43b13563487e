#include "game/bot/Sight.h"

#include <algorithm>
#include <cmath>

#include "engine/core/LayerMask.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/scene/Transform.h"

namespace bot {

namespace {
constexpr float kEdge = 0.05f;       // share of the picture's size kept as margin round it
constexpr float kSamePoint = 0.05f;  // road ends closer than this are one point
// Seconds of motion that make a speed: five physics steps, taken a little short so that a window
// of six frames is never stretched to seven by rounding (which would hold five or six steps).
constexpr float kSpeedWindow = 0.096f;
constexpr float kJump = 3.0f;   // a step this long in one frame is a car put back, not driving
constexpr float kInset = 0.8f;  // rays aim a little inside a box, not at its skin

bool InPicture(const engine::Vector3& v) {
  return v.z > 0.0f && v.x >= -kEdge && v.x <= 1.0f + kEdge && v.y >= -kEdge && v.y <= 1.0f + kEdge;
}

// Houses, vehicles, hills and the car itself hide what is behind them.
uint32_t SolidMask() {
  static const uint32_t mask = engine::LayerMask::GetMask({"Obstacle", "CrashedObstacle", "Floor", "Player"});
  return mask;
}

// Trees carry only a trigger, the size of their crown.
uint32_t TreeMask() {
  static const uint32_t mask = engine::LayerMask::GetMask({"Scenery"});
  return mask;
}

bool SameVehicle(const engine::Collider* a, const engine::Collider* b) {
  if (a == b) return true;
  const engine::Rigidbody* body = a ? a->attachedRigidbody() : nullptr;
  return body && b && body == b->attachedRigidbody();
}
}  // namespace

bool OnScreen(const engine::Vector3& world) {
  const engine::Camera* cam = engine::Camera::main();
  return !cam || InPicture(cam->WorldToViewportPoint(world));
}

bool InSight(const engine::Collider* vehicle, const engine::Bounds& box) {
  const engine::Camera* cam = engine::Camera::main();
  if (!cam) return true;
  const engine::Vector3 eye = cam->transform()->position();
  const engine::Vector3 e = box.extents * kInset;
  // Its middle and the corners of its roof: what a camera looking down sees of it first.
  const engine::Vector3 points[] = {
      box.center, box.center + engine::Vector3(e.x, e.y, e.z), box.center + engine::Vector3(-e.x, e.y, e.z),
      box.center + engine::Vector3(e.x, e.y, -e.z), box.center + engine::Vector3(-e.x, e.y, -e.z)};
  for (const engine::Vector3& p : points) {
    if (!InPicture(cam->WorldToViewportPoint(p))) continue;
    const engine::Vector3 ray = p - eye;
    const float reach = glm::length(ray);
    if (reach < 1e-3f) return true;
    const engine::Vector3 dir = ray / reach;
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(eye, dir, hit, reach, SolidMask(), engine::QueryTriggerInteraction::Ignore) &&
        !SameVehicle(vehicle, hit.collider))
      continue;
    const float front = hit.collider ? hit.distance : reach;
    if (engine::Physics::Raycast(eye, dir, hit, front, TreeMask(), engine::QueryTriggerInteraction::Collide)) continue;
    return true;
  }
  return false;
}

bool Unhidden(const engine::Vector3& point, float own) {
  const engine::Camera* cam = engine::Camera::main();
  if (!cam) return true;
  if (!InPicture(cam->WorldToViewportPoint(point))) return false;
  const engine::Vector3 eye = cam->transform()->position();
  const engine::Vector3 ray = point - eye;
  const float reach = glm::length(ray) - own;
  if (reach <= 1e-3f) return true;
  const engine::Vector3 dir = glm::normalize(ray);
  engine::RaycastHit hit;
  if (engine::Physics::Raycast(eye, dir, hit, reach, SolidMask(), engine::QueryTriggerInteraction::Ignore))
    return false;
  return !engine::Physics::Raycast(eye, dir, hit, reach, TreeMask(), engine::QueryTriggerInteraction::Collide);
}

bool RoadMemory::Remembers(const engine::Vector3& point) const {
  for (size_t i = 0; i < count_; ++i)
    if (glm::length(points_[i] - point) < kSamePoint) return true;
  return false;
}

bool RoadMemory::Seen(const engine::Vector3& point) {
  if (Remembers(point)) return true;
  if (!OnScreen(point)) return false;
  points_[next_] = point;
  next_ = (next_ + 1) % points_.size();
  count_ = std::min(count_ + 1, points_.size());
  return true;
}

float RoadMemory::VisibleShare(const engine::Vector3& from, const engine::Vector3& to) {
  // The picture's edge is found by halving: the stretch starts in it and ends out of it.
  float in = 0.0f, out = 1.0f;
  for (int i = 0; i < 8; ++i) {
    const float mid = 0.5f * (in + out);
    (OnScreen(from + (to - from) * mid) ? in : out) = mid;
  }
  return in;
}

void SpeedWatch::See(const engine::Vector3& position, float now) {
  if (count_ > 0) {
    const Sample& last = samples_[(head_ + samples_.size() - 1) % samples_.size()];
    if (glm::length(position - last.position) > kJump || now < last.time) Clear();
  }
  samples_[head_] = {position, now};
  head_ = (head_ + 1) % samples_.size();
  count_ = std::min(count_ + 1, samples_.size());
  // The newest sample at least a window old, or the oldest kept.
  const Sample* from = nullptr;
  for (size_t k = 1; k < count_; ++k) {
    from = &samples_[(head_ + samples_.size() - 1 - k) % samples_.size()];
    if (now - from->time >= kSpeedWindow) break;
  }
  if (!from || now - from->time <= 1e-4f) return;
  speed_ = glm::length(position - from->position) / (now - from->time);
}

}  // namespace bot
