#pragma once
// Leads a point along a queue of way points, one leg at a time, turning between the legs as seen
// from the world origin.

#include <deque>
#include <vector>

#include "engine/core/Math.h"

class WayPointMover {
 public:
  void Init(const std::vector<engine::Vector3>& wayPoints);
  /// The point to steer at after moving `moveSpeed` units per second for this frame's time.
  engine::Vector3 GetNextPoint(float moveSpeed);
  /// As GetNextPoint with the time step given.
  engine::Vector3 GetNextPoint(float moveSpeed, float deltaTime);

  const engine::Vector3& CurrentPoint() const { return currentPoint; }
  const engine::Vector3& NextPoint() const { return nextPoint; }
  float CurrentRatio() const { return currentRatio; }
  size_t Remaining() const { return wayPointQueue.size(); }

 private:
  void UpdateBezier();

  std::deque<engine::Vector3> wayPointQueue;
  engine::Vector3 currentPoint{0.0f};
  engine::Vector3 nextPoint{0.0f};
  float currentLength = 0.0f;
  float currentRatio = 0.0f;
};
