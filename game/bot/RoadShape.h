#pragma once
// Where the car stands against the shape of the road as drawn: whether it has joined a circle's
// path and whether a lane's corner still lies ahead of it. Both are judged from the car's drawn
// position and direction, as a player judges them.

#include <span>

#include "engine/core/Math.h"

namespace bot {

/// Whether a car drawn at `pos`, heading along `heading`, has joined the circle whose path runs
/// through `points` (the first on the approach): it has come level with the first point and
/// lies close to the path, moving along it.
bool JoinedCircle(std::span<const engine::Vector3> points, const engine::Vector3& pos, const engine::Vector3& heading);

/// Whether a corner of the road at `corner`, where the road coming along `entering` turns to run
/// along `leaving`, still lies ahead of a car drawn at `pos` heading along `heading`.
bool CornerAhead(const engine::Vector3& corner, const engine::Vector3& entering, const engine::Vector3& leaving,
                 const engine::Vector3& pos, const engine::Vector3& heading);

}  // namespace bot
