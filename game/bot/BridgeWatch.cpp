#include "game/bot/BridgeWatch.h"

#include <algorithm>
#include <cmath>

#include "game/stage/BaseFloor.h"
#include "game/stage/water/MovableBridge.h"

namespace bot {

namespace {
constexpr float kLookAhead = 40.0f;
// A turned leaf lies this far over the floor before its own.
constexpr float kLeafOverhang = 1.0f;
// The car stops this far short of a closed crossing, so that its last creep does not take it on.
constexpr float kStopShort = 1.0f;
// Time kept in hand: a leaf that starts to rise is still low for a moment, but not for long.
constexpr float kSpare = 0.3f;

bool IsCrossing(const BaseFloor* f) {
  const LineType t = f->MyFloorInfo().lineType;
  return t == LineType::MovableBridge || t == LineType::River;
}
}  // namespace

bool BridgeWatch::AtGap(BaseFloor* current, const engine::Vector3& carPos, const engine::Vector3& heading,
                        const CarMotion& car, RoadMemory& road) {
  const engine::Vector3 front = carPos + heading * car.halfLength;
  const float stop = car.StopDistance();
  for (BaseFloor* f = current; f; f = f->NextFloor) {
    if (!f->gameObject()->activeInHierarchy()) break;
    const engine::Vector3 lip = f->EndPos() - f->Forward() * (f->RoadWidth() / 2);
    const float toLip = glm::dot(lip - front, f->Forward());
    if (toLip > stop + kStopShort || !road.Seen(lip)) break;
    // Over the gap already, or short of it with room to stop.
    if (f->MyFloorInfo().lineType == LineType::Cliff && toLip > -f->RoadWidth()) return true;
  }
  return false;
}

BridgeWatch::Leaf& BridgeWatch::Watch(const MovableBridge* bridge, float now) {
  Leaf* slot = nullptr;
  for (Leaf& l : leaves_)
    if (l.bridge == bridge) return l;
  for (Leaf& l : leaves_)
    if (!slot || l.seenTime < slot->seenTime) slot = &l;
  *slot = Leaf{bridge, bridge->OpenAngle(), -1.0f, now};
  return *slot;
}

float BridgeWatch::Closed(BaseFloor* current, const engine::Vector3& carPos, const engine::Vector3& heading,
                          const CarMotion& car, float now, RoadMemory& road) {
  const engine::Vector3 front = carPos + heading * car.halfLength;
  for (BaseFloor* f = current; f; f = f->NextFloor) {
    if (!f->gameObject()->activeInHierarchy()) break;
    const engine::Vector3 fwd = f->Forward();
    if (glm::dot(f->EndPos() - carPos, heading) > kLookAhead) break;
    if (!IsCrossing(f)) continue;
    const engine::Vector3 nearEdge = f->EndPos() - fwd * (f->RoadWidth() / 2 + kLeafOverhang);
    // A crossing not yet in the picture is not known, nor are its leaves.
    if (!road.Seen(nearEdge)) break;
    // One crossing: this floor and the water floors straight after it.
    BaseFloor* last = f;
    bool open = true;
    float landed = 1e9f;
    for (BaseFloor* g = f; g && IsCrossing(g); g = g->NextFloor) {
      last = g;
      if (auto* bridge = dynamic_cast<MovableBridge*>(g)) {
        Leaf& leaf = Watch(bridge, now);
        const float angle = bridge->OpenAngle();
        if (angle <= FLAT_ANGLE && leaf.angle > FLAT_ANGLE) leaf.landedAt = now;
        leaf.angle = angle;
        leaf.seenTime = now;
        if (angle > FLAT_ANGLE || leaf.landedAt < 0.0f) open = false;
        landed = std::min(landed, leaf.landedAt);
      }
    }
    const engine::Vector3 farEdge = last->EndPos() + fwd * (last->RoadWidth() / 2);
    const float toNear = glm::dot(nearEdge - front, fwd);
    // Already on it: the only way out is forward.
    if (toNear < 0.0f) {
      f = last;
      continue;
    }
    if (open) {
      const float over = car.TimeToCover(glm::dot(farEdge - front, fwd) + 2 * car.halfLength);
      if (now + over <= landed + FLAT_TIME + kSpare) {
        f = last;
        continue;
      }
    }
    return std::max(0.0f, toNear - kStopShort);
  }
  return -1.0f;
}

}  // namespace bot
