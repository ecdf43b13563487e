/*
 * Moves a transform toward a target by a share of the remaining distance each frame. OnTick runs
 * SyncPos while tracking is on, and that passes the settings to the static Step, which keeps no
 * state and so serves other trackers too. The jump to a target uses GoalPoint instead and skips
 * the height limit and the heading.
 */
#include "game/presentation/camera/TargetTracker.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Time.h"

namespace Korvane {

CROSSWAY_REGISTER_COMPONENT(TargetTracker);

// The starting position serves as the DiffSync offset: from (0, 5, -8), a target at (0, 0, 20)
// gives the goal (0, 5, 12).
void TargetTracker::OnCreate() { basePos = transform()->position(); }

void TargetTracker::OnTick() {
  if (playTracking) SyncPos(1.0f);
}

engine::Vector3 TargetTracker::GoalPoint() const {
  // Without a target the goal is the present position, so moving there changes nothing.
  if (!target) return transform()->position();
  engine::Vector3 g = target->position();
  if (trackType == TrackType::DiffSync) g += basePos;
  return g;
}

void TargetTracker::UpdateTargetInTheMoment(engine::Transform* newTarget) {
  target = newTarget;
  if (target) transform()->setPosition(GoalPoint());
}

float TargetTracker::CurrentDistance() const {
  return target ? engine::V3::Distance(transform()->position(), target->position()) : 0.0f;
}

void TargetTracker::Step(engine::Transform* self, const engine::Transform* target, TrackType type, TrackMethod method,
                         const engine::Vector3& basePos, int speed, bool hasLimitHeight, engine::Vector2 heightRange,
                         bool syncDirection, float rate) {
  if (!target) return;
  engine::Vector3 goal = target->position();
  if (type == TrackType::DiffSync) goal += basePos;
  // At speed 10, rate 1 and a 0.02 s frame, t is 0.2, a fifth of the way left.
  const float t = engine::Time::deltaTime() * static_cast<float>(speed) * rate;
  const engine::Vector3 from = self->position();
  engine::Vector3 next =
      method == TrackMethod::Slerp ? engine::V3::Slerp(from, goal, t) : engine::V3::Lerp(from, goal, t);
  // The limit applies to the follower's own height after interpolation, not to the goal.
  if (hasLimitHeight) next.y = engine::Mathf::Clamp(next.y, heightRange.x, heightRange.y);
  self->setPosition(next);
  if (syncDirection) {
    const engine::Vector3 forward = engine::V3::Lerp(self->forward(), target->forward(), t * 0.8f);
    // Nearly opposite headings can cancel out to almost zero, which gives no direction to face, so
    // the old one stays.
    if (engine::V3::SqrMagnitude(forward) > 1e-8f) self->setForward(forward);
  }
}

void TargetTracker::SyncPos(float rate) {
  Step(transform(), target.get(), trackType, trackMethod, basePos, speed, hasLimitHeight, heightRange, isSyncDirection,
       rate);
}

void TargetTracker::Reflect(engine::FieldVisitor& v) {
  v.Field("playTracking", playTracking);
  v.Field("isSyncDirection", isSyncDirection);
  v.Field("target", target);
  v.Field("speed", speed);
  v.Field("trackType", trackType);
  v.Field("trackMethod", trackMethod);
  v.Field("basePos", basePos);
  v.Field("hasLimitHeight", hasLimitHeight);
  v.Field("heightRange", heightRange);
}

}  // namespace Korvane
