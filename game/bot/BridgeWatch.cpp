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
// Time kept in hand either side of the time a leaf is low enough to drive over.
constexpr float kSpare = 0.3f;
// Slower than this, in degrees a second, a leaf is not moving (looks come a few frames apart).
constexpr float kStill = 2.0f;
// Seconds a rising or lowered leaf is still low enough to drive: the tips part at this angle.
constexpr float kGrace = BridgeWatch::DRIVABLE_ANGLE / BridgeWatch::TILT_RATE;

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

void BridgeWatch::Update(Leaf& leaf, float angle, float now) {
  const float span = now - leaf.seenTime;
  const float rate = span > 1e-4f ? (angle - leaf.angle) / span : 0.0f;
  if (angle <= FLAT_ANGLE) {
    // Seen landing: now, or a little earlier when it had already been judged to.
    if (leaf.angle > FLAT_ANGLE) leaf.landedAt = leaf.landedAt >= 0.0f ? std::min(leaf.landedAt, now) : now;
  } else if (rate < -kStill) {
    // Coming down at the pace it was seen moving: it will lie flat after that much more turning.
    leaf.landedAt = now + angle / -rate;
  } else if (rate > kStill || leaf.landedAt < 0.0f || now > leaf.landedAt + kSpare) {
    // Rising, standing up, or still up after it should have landed: not known when it comes down.
    leaf.landedAt = -1.0f;
  }
  leaf.angle = angle;
  leaf.seenTime = now;
}

bool BridgeWatch::Passable(const Leaf& leaf, float onAt, float offAt) {
  if (leaf.landedAt < 0.0f) return false;
  // Low enough from a moment before it lands until a moment after it starts rising again.
  return onAt >= leaf.landedAt - kGrace + kSpare && offAt <= leaf.landedAt + FLAT_TIME + kGrace - kSpare;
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
    for (BaseFloor* g = f; g && IsCrossing(g); g = g->NextFloor) last = g;
    const engine::Vector3 farEdge = last->EndPos() + fwd * (last->RoadWidth() / 2);
    const float toNear = glm::dot(nearEdge - front, fwd);
    const float onAt = now + car.TimeToCover(std::max(0.0f, toNear));
    const float offAt = now + car.TimeToCover(glm::dot(farEdge - front, fwd) + 2 * car.halfLength);
    bool open = true;
    for (BaseFloor* g = f; g != last->NextFloor; g = g->NextFloor) {
      if (auto* bridge = dynamic_cast<MovableBridge*>(g)) {
        Leaf& leaf = Watch(bridge, now);
        Update(leaf, bridge->OpenAngle(), now);
        if (!Passable(leaf, onAt, offAt)) open = false;
      }
    }
    // Already on it: the only way out is forward.
    if (toNear < 0.0f || open) {
      f = last;
      continue;
    }
    return std::max(0.0f, toNear - kStopShort);
  }
  return -1.0f;
}

}  // namespace bot
