/*
 * Walks a queue of points leg by leg, with currentRatio as the share of the leg covered. Init has
 * to come first; each GetNextPoint call then advances and returns a position.
 */
#include "game/player/WayPointMover.h"

#include "engine/scene/Time.h"

void WayPointMover::Init(const std::vector<engine::Vector3>& wayPoints) {
  wayPointQueue.assign(wayPoints.begin(), wayPoints.end());
  currentRatio = 0.0f;
  currentLength = 0.0f;
  // Both ends start on the first point, so UpdateBezier makes the second one the target. A single
  // point leaves the length at zero and is returned on every call.
  if (!wayPointQueue.empty()) {
    currentPoint = nextPoint = wayPointQueue.front();
    wayPointQueue.pop_front();
  }
  UpdateBezier();
}

void WayPointMover::UpdateBezier() {
  if (wayPointQueue.empty()) return;
  currentRatio = 0.0f;
  currentPoint = nextPoint;
  nextPoint = wayPointQueue.front();
  wayPointQueue.pop_front();
  currentLength = engine::V3::Distance(currentPoint, nextPoint);
}

engine::Vector3 WayPointMover::GetNextPoint(float moveSpeed) {
  return GetNextPoint(moveSpeed, engine::Time::deltaTime());
}

engine::Vector3 WayPointMover::GetNextPoint(float moveSpeed, float deltaTime) {
  // Also guards the division below: a repeated point makes a leg of zero length, which is skipped
  // at the cost of one call.
  if (currentLength <= 0.0f) {
    UpdateBezier();
    return currentPoint;
  }
  // At speed 10 on a leg of length 5, a 0.02 second step adds 0.04. Past the last point the ratio
  // stays at 1 or more, so the end point keeps being returned.
  currentRatio += moveSpeed / currentLength * deltaTime;
  const engine::Vector3 p = engine::V3::Slerp(currentPoint, nextPoint, std::min(currentRatio, 1.0f));
  // The excess of a finished leg is dropped: the next leg starts from its own beginning.
  if (currentRatio >= 1.0f) UpdateBezier();
  return p;
}
