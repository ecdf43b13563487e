/*
 * Answers whether a box dropped at a spot would hit a floor. The constructor collects the floor
 * boxes around a whole line, and HasFloorBelow uses them to rule out spots before it pays for a
 * real drop. Floors laid after construction are not in that list, so a probe should serve one walk
 * only.
 */
#include "game/geometry/ground/FloorBelowProbe.h"

#include "engine/core/LayerMask.h"
#include "engine/physics/Physics.h"
#include "game/core/ObjectSearcher.h"

namespace {
// The drop: a box of half extents 1 from 2 above the spot, 10 straight down.
constexpr float kHalf = 1.0f;
constexpr float kStartAbove = 2.0f;
constexpr float kDrop = 10.0f;
// Kept around the path, well beyond the box's rounding.
constexpr float kSlack = 0.05f;

uint32_t FloorLayers() {
  static const uint32_t mask = engine::LayerMask::GetMask({"Floor", "PlayerRoad"});
  return mask;
}
}  // namespace

engine::Bounds FloorBelowProbe::DropPath(const engine::Vector3& spot) {
  engine::Bounds b;
  // For a spot at height 0 the box sweeps from 3 down to -9: centre -3, half height 6, plus the
  // slack.
  const float top = spot.y + kStartAbove + kHalf, bottom = spot.y + kStartAbove - kDrop - kHalf;
  b.center = {spot.x, (top + bottom) / 2.0f, spot.z};
  b.extents = engine::Vector3(kHalf, (top - bottom) / 2.0f, kHalf) + engine::Vector3(kSlack);
  return b;
}

FloorBelowProbe::FloorBelowProbe(const engine::Vector3& lineStart, float reach) {
  region = DropPath(lineStart);
  region.extents.x += reach;
  engine::Physics::BroadphaseBoxes(region, FloorLayers(), nearby);
}

bool FloorBelowProbe::HasFloorBelow(const engine::Vector3& spot) const {
  const engine::Bounds path = DropPath(spot);
  const engine::Vector3 lo = path.min() - region.min(), hi = region.max() - path.max();
  // The gathered boxes prove a miss only if the whole drop lies inside the region; any other spot
  // goes straight to the drop.
  const bool inside = lo.x >= 0 && lo.y >= 0 && lo.z >= 0 && hi.x >= 0 && hi.y >= 0 && hi.z >= 0;
  if (inside) {
    bool near = false;
    for (const engine::Bounds& b : nearby) near = near || b.Intersects(path);
    if (!near) return false;
  }
  return DropHits(spot);
}

bool FloorBelowProbe::DropHits(const engine::Vector3& spot) {
  return Korvane::ObjectSearcher::HasObjectInBox(spot + engine::V3::up * kStartAbove, engine::Vector3(kHalf),
                                                 engine::V3::down, kDrop, FloorLayers());
}
