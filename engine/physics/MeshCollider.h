#pragma once

#include <memory>

#include "engine/core/MeshData.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Script.h"

namespace engine {

/// A collider from a mesh built at run time. A mesh on a Rigidbody always collides as its convex
/// hull; a static one may be concave. Changing the mesh's data afterwards needs setSharedMesh again.
class MeshCollider : public Script<MeshCollider, Collider> {
 public:
  const std::shared_ptr<const MeshData>& sharedMesh() const { return mesh_; }
  void setSharedMesh(std::shared_ptr<const MeshData> mesh);
  bool convex() const { return convex_; }
  void setConvex(bool value);

  ColliderShape shape() const override;
  std::string Problem() const override;
  void Reflect(FieldVisitor& v) override;

 private:
  std::shared_ptr<const MeshData> mesh_;
  bool convex_ = false;
};

}  // namespace engine
