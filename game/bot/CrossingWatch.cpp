#include "game/bot/CrossingWatch.h"

#include <cmath>

#include "game/traffic/CrossingAlarm.h"
#include "game/traffic/Lamp.h"

namespace bot {

namespace {
// Pieces a train is cut into, and the room kept round each.
constexpr int kPieces = 9;
constexpr float kWidth = 1.0f;
// Lamps are looked at every few frames: a lighting may have come this much before it was seen.
constexpr float kLookGap = 0.1f;
}  // namespace

void CrossingWatch::Look(const CrossingAlarm* alarm, const engine::Vector3& railCenter, const engine::Vector3& along,
                         float reach, float now) {
  if (!alarm) return;
  Crossing* c = nullptr;
  for (Crossing& k : crossings_)
    if (k.alarm == alarm) c = &k;
  const Lamp* lamp = alarm->MyLamp();
  // The lamps flash and the arm comes down together: either one shows a warning.
  const bool lit = (lamp && (lamp->IsLit(0) || lamp->IsLit(1))) || alarm->IsBarrierDown();
  if (!c) {
    if (crossings_.capacity() == 0) crossings_.reserve(8);
    c = &crossings_.emplace_back();
    c->alarm = alarm;
    // Found already flashing: the warning may be nearly over.
    if (lit) c->starts[0] = now - kWarning;
    c->lit = lit;
  } else if (glm::length(c->center - railCenter) > 0.5f) {
    // The same alarm laid again further on: a new crossing.
    *c = Crossing{};
    c->alarm = alarm;
    if (lit) c->starts[0] = now - kWarning;
  } else if (lit && !c->lit) {
    c->starts[1] = c->starts[0];
    c->starts[0] = now - kLookGap;
  }
  c->lit = lit;
  c->center = railCenter;
  c->along = glm::normalize(engine::Vector3(along.x, 0.0f, along.z));
  c->reach = reach;
}

void CrossingWatch::SeeTrain(const engine::Vector3& center, const engine::Vector3& halfExtents,
                             const engine::Vector3& velocity) {
  // Nothing else on the road is half as long as a train, nor as quick along its rails.
  if (std::max(halfExtents.x, halfExtents.z) < kTrainHalfLength * 0.5f) return;
  const engine::Vector3 flat(velocity.x, 0.0f, velocity.z);
  const float speed = glm::length(flat);
  if (speed < kTrainSpeed * 0.5f) return;
  for (Crossing& c : crossings_) {
    const engine::Vector3 d(center.x - c.center.x, 0.0f, center.z - c.center.z);
    const float along = glm::dot(d, c.along);
    if (glm::length(d - c.along * along) > 2.0f || std::abs(glm::dot(flat, c.along)) < 0.9f * speed) continue;
    c.side = glm::dot(flat, c.along) < 0.0f ? 1.0f : -1.0f;
  }
}

void CrossingWatch::AddExpected(std::vector<SeenVehicle>& out, float now) const {
  const float piece = 2.0f * kTrainHalfLength / kPieces;
  for (const Crossing& c : crossings_) {
    for (float start : c.starts) {
      // Seconds the train has been running, were it sent at the end of that warning.
      const float run = now - (start + kWarning);
      // Before it sets off it is reckoned as already on its way from further out, which puts it
      // where it will be.
      const float travelled = kTrainSpeed * run;
      if (travelled > c.reach + kTrainHalfLength + 4.0f) continue;
      for (float side : {1.0f, -1.0f}) {
        if (c.side != 0.0f && side != c.side) continue;
        const float middle = side * (c.reach - travelled);
        const engine::Vector3 velocity = -c.along * side * kTrainSpeed;
        for (int i = 0; i < kPieces; ++i) {
          const float offset = -kTrainHalfLength + piece * (static_cast<float>(i) + 0.5f);
          const engine::Vector3 at = c.center + c.along * (middle + offset);
          const engine::Vector3 half(std::abs(c.along.x) * piece / 2 + std::abs(c.along.z) * kWidth, 1.0f,
                                     std::abs(c.along.z) * piece / 2 + std::abs(c.along.x) * kWidth);
          out.push_back({at, half, velocity});
        }
      }
    }
  }
}

}  // namespace bot
