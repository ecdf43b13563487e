#pragma once
// Surface values of a collider. Where two colliders touch, each value is the mean of both.

namespace engine {

struct PhysicMaterial {
  float dynamicFriction = 0.6f;
  float staticFriction = 0.6f;
  /// 0 = no bounce, 1 = keeps all of the speed along the contact normal.
  float bounciness = 0.0f;
};

}  // namespace engine
