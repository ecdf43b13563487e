#pragma once

#include "engine/physics/Collider.h"
#include "engine/scene/Script.h"

namespace engine {

/// A capsule along one local axis (0 = x, 1 = y, 2 = z); the height includes both caps.
class CapsuleCollider : public Script<CapsuleCollider, Collider> {
 public:
  float radius() const { return radius_; }
  void setRadius(float value);
  float height() const { return height_; }
  void setHeight(float value);
  int direction() const { return direction_; }
  void setDirection(int axis);
  const Vector3& center() const { return center_; }
  void setCenter(const Vector3& value);

  ColliderShape shape() const override;
  std::string Problem() const override;
  void Reflect(FieldVisitor& v) override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
  Vector3 center_{0.0f};
};

}  // namespace engine
