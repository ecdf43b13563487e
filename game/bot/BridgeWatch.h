#pragma once
// Drawbridges as the autopilot sees them: how far each leaf stands up, which way it is moving and
// when it came down or, while it is still coming down, when it will be down. A crossing (the
// leaves and the river between them) is open to the car only while every leaf lies low enough to
// drive over from the moment the car reaches it until the car is over; otherwise the car stops
// short of it.

#include <array>

#include "engine/core/Math.h"
#include "game/bot/DrivePlanner.h"
#include "game/bot/Sight.h"

class BaseFloor;
class MovableBridge;

namespace bot {

class BridgeWatch {
 public:
  /// A leaf stays flat this long after it comes down.
  static constexpr float FLAT_TIME = 3.0f;
  /// Below this many degrees a leaf counts as flat.
  static constexpr float FLAT_ANGLE = 0.5f;
  /// Up to this many degrees the tips of two leaves still meet: a car can drive over.
  static constexpr float DRIVABLE_ANGLE = 6.0f;
  /// Degrees a second a leaf turns while it tilts.
  static constexpr float TILT_RATE = 40.0f / 3.0f;

  /// The distance from the car's front to where it should stop in front of the first crossing
  /// ahead that it could not get over now (0 when it is there already); -1 when the way is open.
  /// Only crossings whose near edge is or was in the picture count.
  float Closed(BaseFloor* current, const engine::Vector3& carPos, const engine::Vector3& heading, const CarMotion& car,
               float now, RoadMemory& road);
  /// Whether the car is running up to a gap in the road, too close to stop before its lip: then
  /// only going on at speed carries it over.
  static bool AtGap(BaseFloor* current, const engine::Vector3& carPos, const engine::Vector3& heading,
                    const CarMotion& car, RoadMemory& road);
  void Clear() { leaves_ = {}; }

  struct Leaf {
    const MovableBridge* bridge = nullptr;
    float angle = 0.0f;
    // When it came down, or will, judged from how it was seen moving; -1 while not known (a leaf
    // first seen lying flat may have lain so for a while, and may rise at any moment).
    float landedAt = -1.0f;
    float seenTime = -1.0f;
  };
  /// Takes in a new look at a leaf: its angle now and before give its motion.
  static void Update(Leaf& leaf, float angle, float now);
  /// Whether the car, on the leaves from `onAt` to `offAt`, finds them low enough all the while.
  static bool Passable(const Leaf& leaf, float onAt, float offAt);

 private:
  Leaf& Watch(const MovableBridge* bridge, float now);

  std::array<Leaf, 8> leaves_{};
};

}  // namespace bot
