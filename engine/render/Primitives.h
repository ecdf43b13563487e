#pragma once
// Built-in low-poly meshes, shared so that objects using them batch together. Front faces wind
// clockwise seen from outside, as everywhere in the world.

#include <memory>
#include <string_view>

#include "engine/core/MeshData.h"

namespace engine {

enum class PrimitiveType { Cube, Quad, Plane, Sphere, Cylinder, Wedge, LowSphere };

class Primitives {
 public:
  /// The shared mesh of a primitive: Cube 1x1x1, Quad 1x1 facing -z, Plane 10x10 facing up,
  /// Sphere of diameter 1, Cylinder of diameter 1 and height 2, Wedge 1x1x1 sloping down toward +z,
  /// LowSphere a sphere of diameter 1 with half the faces, for shapes drawn small and by the hundred.
  static const std::shared_ptr<MeshData>& Get(PrimitiveType type);
  /// By name ("Cube", "Quad", ...); none for an unknown name.
  static std::shared_ptr<MeshData> Find(std::string_view name);
  /// A fresh mesh of that kind that the caller may change.
  static std::shared_ptr<MeshData> Create(PrimitiveType type);
};

}  // namespace engine
