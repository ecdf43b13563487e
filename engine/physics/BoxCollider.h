/*
 * Holds a box's size and center behind setters, because each change must also be reported to the
 * physics world through Collider::ShapeChanged.
 */
#pragma once

#include "engine/physics/Collider.h"
#include "engine/scene/Script.h"

namespace engine {

class BoxCollider : public Script<BoxCollider, Collider> {
 public:
  const Vector3& size() const { return size_; }
  void setSize(const Vector3& value);
  const Vector3& center() const { return center_; }
  void setCenter(const Vector3& value);

  ColliderShape shape() const override;
  std::string Problem() const override;
  void Reflect(FieldVisitor& v) override;

 private:
  Vector3 size_{1.0f};
  Vector3 center_{0.0f};
};

}  // namespace engine
