#pragma once
// Mesh data on the CPU side, shared by the renderer (which uploads it) and by physics (convex
// mesh colliders). Filled at run time by the mesh builders.

#include <cstdint>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace engine {

struct Bounds {
  Vector3 center{0.0f};
  Vector3 extents{0.0f};
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  Vector3 size() const { return extents * 2.0f; }
  void Encapsulate(const Vector3& p);
  bool Contains(const Vector3& p) const;
  bool Intersects(const Bounds& o) const;
};

class MeshData {
 public:
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;
  std::vector<Vector2> uv;
  std::vector<Color> colors;
  /// Triangle lists, one per material slot.
  std::vector<std::vector<uint32_t>> submeshes;

  void Clear();
  void SetTriangles(std::vector<uint32_t> triangles, int submesh = 0);
  const std::vector<uint32_t>& triangles(int submesh = 0) const;
  int subMeshCount() const { return static_cast<int>(submeshes.size()); }
  void RecalculateNormals();
  void RecalculateBounds();
  const Bounds& bounds() const { return bounds_; }
  /// Bumped on every change, so uploaded copies know when to refresh.
  uint32_t version() const { return version_; }
  void MarkChanged() { ++version_; }

 private:
  Bounds bounds_;
  uint32_t version_ = 0;
};

}  // namespace engine
