/*
 * Sphere form of Collider: holds a radius and a centre, by default one unit across at the origin,
 * and overrides the base's shape, problem and reflection calls.
 */
#pragma once

#include "engine/physics/Collider.h"
#include "engine/scene/Script.h"

namespace engine {

class SphereCollider : public Script<SphereCollider, Collider> {
 public:
  float radius() const { return radius_; }
  void setRadius(float value);
  const Vector3& center() const { return center_; }
  void setCenter(const Vector3& value);

  ColliderShape shape() const override;
  std::string Problem() const override;
  void Reflect(FieldVisitor& v) override;

 private:
  float radius_ = 0.5f;
  Vector3 center_{0.0f};
};

}  // namespace engine
