#include "game/traffic/WreckClearance.h"

#include "engine/core/LayerMask.h"
#include "engine/physics/Collider.h"
#include "game/core/ObjectSearcher.h"

namespace WreckClearance {
namespace {
// A wreck resting on the road touches it only along its underside.
constexpr float kReachBelow = 0.2f;
}  // namespace

bool BlocksPlayerRoad(const engine::Collider& wreck, std::vector<engine::Collider*>& buffer) {
  // The player's own road is the one laid on the floor layer; streets and rails lie elsewhere.
  static const uint32_t road = engine::LayerMask::GetMask({"Floor"});
  const engine::Bounds b = wreck.bounds();
  engine::Vector3 half = b.extents;
  engine::Vector3 centre = b.center;
  half.y += kReachBelow / 2;
  centre.y -= kReachBelow / 2;
  Korvane::ObjectSearcher::OverlapBox(centre, half, road, buffer);
  for (engine::Collider* c : buffer)
    if (c != &wreck && !c->isTrigger()) return true;
  return false;
}

}  // namespace WreckClearance
