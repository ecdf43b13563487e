/*
 * Box tests plus the upkeep of a mesh's triangle lists, normals and bounds. Normals and bounds are
 * computed from the current vertices only on request, so they go stale when vertices change. The
 * vertex arrays are public, so code that edits them directly must call MarkChanged for the version
 * to move.
 */
#include "engine/core/MeshData.h"

#include <cmath>

namespace engine {

void Bounds::Encapsulate(const Vector3& p) {
  // A default Bounds is a point at the origin, not an empty box: adding (2, 0, 0) gives center (1,
  // 0, 0) and extents (1, 0, 0).
  Vector3 lo = glm::min(min(), p), hi = glm::max(max(), p);
  center = (lo + hi) * 0.5f;
  extents = (hi - lo) * 0.5f;
}

bool Bounds::Contains(const Vector3& p) const {
  Vector3 d = glm::abs(p - center);
  return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

bool Bounds::Intersects(const Bounds& o) const {
  // Boxes overlap when their centers are no farther apart than the summed extents on every axis;
  // touching counts.
  Vector3 d = glm::abs(o.center - center), e = extents + o.extents;
  return d.x <= e.x && d.y <= e.y && d.z <= e.z;
}

void MeshData::Clear() {
  vertices.clear();
  normals.clear();
  uv.clear();
  colors.clear();
  submeshes.clear();
  bounds_ = {};
  MarkChanged();
}

void MeshData::SetTriangles(std::vector<uint32_t> triangles, int submesh) {
  if (submesh < 0) return;
  // Setting slot 2 on an empty mesh also creates empty slots 0 and 1.
  if (static_cast<int>(submeshes.size()) <= submesh) submeshes.resize(submesh + 1);
  submeshes[submesh] = std::move(triangles);
  MarkChanged();
}

const std::vector<uint32_t>& MeshData::triangles(int submesh) const {
  static const std::vector<uint32_t> none;
  return submesh >= 0 && submesh < static_cast<int>(submeshes.size()) ? submeshes[submesh] : none;
}

void MeshData::RecalculateNormals() {
  normals.assign(vertices.size(), Vector3(0.0f));
  for (const auto& tris : submeshes)
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
      uint32_t a = tris[i], b = tris[i + 1], c = tris[i + 2];
      if (a >= vertices.size() || b >= vertices.size() || c >= vertices.size()) continue;
      // Clockwise front faces in the left-handed world: (b - a) x (c - a) points outward.
      Vector3 n = glm::cross(vertices[b] - vertices[a], vertices[c] - vertices[a]);
      // The cross product is left unnormalised, and its length is twice the triangle's area, so
      // larger triangles weigh more at shared vertices.
      normals[a] += n;
      normals[b] += n;
      normals[c] += n;
    }
  // Vertices that no valid triangle uses keep a zero normal.
  for (auto& n : normals) n = V3::Normalize(n);
  MarkChanged();
}

void MeshData::RecalculateBounds() {
  if (vertices.empty()) {
    bounds_ = {};
    return;
  }
  Vector3 lo = vertices[0], hi = vertices[0];
  for (const auto& v : vertices) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  bounds_.center = (lo + hi) * 0.5f;
  bounds_.extents = (hi - lo) * 0.5f;
}

}  // namespace engine
