#pragma once
// The base of every collider component. A collider belongs to the nearest Rigidbody on its own
// object or above it (several colliders of one body form a compound shape); without one it is
// static, and it follows its transform when that is moved.

#include <memory>
#include <string>

#include "engine/core/MeshData.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicMaterial.h"
#include "engine/scene/Behaviour.h"

namespace engine {

class PhysicsWorld;
class Rigidbody;
namespace physics_detail {
struct ColliderSlot;
}

/// The shape a collider asks for, in its object's space before scale.
struct ColliderShape {
  enum class Kind { None, Box, Sphere, Capsule, Mesh };
  Kind kind = Kind::None;
  Vector3 center{0.0f};
  Vector3 size{1.0f};
  float radius = 0.5f;
  float height = 2.0f;
  int direction = 1;
  std::shared_ptr<const MeshData> mesh;
  bool convex = false;
};

class Collider : public Behaviour {
 public:
  Collider() = default;
  Collider(const Collider& other);
  ~Collider() override;

  /// The body this collider moves with, or none for a static collider.
  Rigidbody* attachedRigidbody() const;
  bool isTrigger() const { return isTrigger_; }
  void setIsTrigger(bool value);
  const PhysicMaterial& material() const { return material_; }
  void setMaterial(const PhysicMaterial& value);
  /// Whether the collider takes part in the simulation and in queries now.
  bool isInWorld() const;
  /// World-space box around the collider; zero extents at the object's position when it is not in the world.
  Bounds bounds() const;

  virtual ColliderShape shape() const = 0;
  /// Why the shape cannot be built, or "" when it can.
  virtual std::string Problem() const { return {}; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Reflect(FieldVisitor& v) override;

 protected:
  /// Subclasses call this after changing a field that alters the shape.
  void ShapeChanged();

 private:
  friend class PhysicsWorld;
  bool isTrigger_ = false;
  PhysicMaterial material_;
  physics_detail::ColliderSlot* slot_ = nullptr;
  PhysicsWorld* physics_ = nullptr;
};

}  // namespace engine
