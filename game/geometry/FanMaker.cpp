/*
 * Replaces the two section steps of MeshMaker so that each further section adds one rim vertex and
 * one triangle. A clockwise fan turns about its right edge, any other about its left.
 */
#include "game/geometry/FanMaker.h"

#include "engine/scene/ComponentRegistry.h"

namespace Korvane {

void FanMaker::SetFirstPoint(const MeshInfo& s) {
  points.push_back(s.Pos);
  // Vertex 0 is the shared centre, vertex 1 the first rim point.
  vertices.push_back(isClockwise ? s.Right : s.Left);
  vertices.push_back(isClockwise ? s.Left : s.Right);
  uvs.emplace_back(1.0f, 0.0f);
  uvs.emplace_back(0.0f, 0.0f);
  mesh = std::make_shared<engine::MeshData>();
}

void FanMaker::CreateMesh(const MeshInfo& s) {
  vertices.push_back(isClockwise ? s.Left : s.Right);
  uvs.emplace_back(0.0f, xoffset);
  xoffset += engine::V3::Distance(points[points.size() - 2], points.back()) / uScrollSpeed;
  uint32_t o = static_cast<uint32_t>(offset);
  // Both orders face the same way as the strip's triangles. The first clockwise section gives 0,
  // 1, 2 and the next 0, 2, 3.
  if (isClockwise)
    centerTris.insert(centerTris.end(), {0u, o + 1, o + 2});
  else
    centerTris.insert(centerTris.end(), {0u, o + 2, o + 1});
  offset += 1;
}

}  // namespace Korvane

CROSSWAY_REGISTER_COMPONENT(Korvane::FanMaker);
