#pragma once
// Builds a fan: every section shares one edge point (the centre), the other edge traces the rim.

#include "game/geometry/MeshMaker.h"

namespace Korvane {

class FanMaker : public engine::Script<FanMaker, MeshMaker> {
 public:
  void CreateMesh(const MeshInfo& info) override;
  void SetFirstPoint(const MeshInfo& info) override;
};

}  // namespace Korvane
