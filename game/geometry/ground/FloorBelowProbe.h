#pragma once
// Whether a floor or the player's road lies under a spot beside the road: a box dropped from
// above the spot. The trees of one strip ask it for spot after spot along a line, most of them far
// from any floor, so the probe gathers the floors near the line once and drops the box only
// where one of them could be in its way.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/MeshData.h"

class FloorBelowProbe {
 public:
  /// Ready for spots along world x within `reach` of `lineStart`, at its height and depth.
  FloorBelowProbe(const engine::Vector3& lineStart, float reach);

  bool HasFloorBelow(const engine::Vector3& spot) const;

  /// The box drop on its own, for a spot anywhere.
  static bool DropHits(const engine::Vector3& spot);

 private:
  /// Everything the drop from `spot` passes through.
  static engine::Bounds DropPath(const engine::Vector3& spot);

  engine::Bounds region;
  std::vector<engine::Bounds> nearby;
};
