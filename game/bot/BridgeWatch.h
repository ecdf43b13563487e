#pragma once
// Drawbridges as the autopilot sees them: how far each leaf stands up and when it last came
// down. A crossing (the leaves and the river between them) is open to the car only while every
// leaf lies flat and will stay flat until the car is over; otherwise the car stops short of it.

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

 private:
  struct Leaf {
    const MovableBridge* bridge = nullptr;
    float angle = 0.0f;
    float landedAt = -1.0f;  // when it was seen coming down; -1 until then
    float seenTime = -1.0f;
  };
  Leaf& Watch(const MovableBridge* bridge, float now);

  std::array<Leaf, 8> leaves_{};
};

}  // namespace bot
