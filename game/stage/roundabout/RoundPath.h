#pragma once
// Points on a traffic circle and the way-point path around it, shared by the roundabout floor and
// the raised circle.

#include <vector>

#include "engine/core/Math.h"

namespace RoundPath {

/// The offset from the centre of the point at `angle` degrees: 0 is the near (-z) side, 90 the -x
/// side, 180 the far (+z) side.
engine::Vector3 Offset(float angle, float radius);

/// The path from startPos onto the circle at `from`, around it every 15 degrees (at radius +
/// radiusDiff) and out at `to`, three points leading away from the circle; all points shifted by
/// centre. `to` below `from` wraps through 0.
void Build(std::vector<engine::Vector3>& out, const engine::Vector3& centre, float radius,
           const engine::Vector3& startPos, float from, float to, float radiusDiff);

}  // namespace RoundPath
