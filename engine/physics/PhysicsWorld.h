#pragma once
// The physics platform system of a world (world.system<PhysicsWorld>()). Each fixed step it takes
// up transforms that game code moved, steps the simulation by exactly that step, writes moving
// bodies back to their transforms and delivers trigger and collision enter/stay/exit to the
// components of both objects. Game code normally talks to Rigidbody, the colliders and Physics.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/MeshData.h"
#include "engine/physics/Physics.h"
#include "engine/scene/World.h"

namespace engine {

class Collider;
class Rigidbody;

class PhysicsWorld final : public WorldSystem {
 public:
  explicit PhysicsWorld(World& world);
  ~PhysicsWorld() override;

  void FixedStep(float dt) override;

  // Queries; `hitTriggers` is already resolved from the trigger switch.
  bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t layerMask, bool hitTriggers,
               RaycastHit* hit);
  std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                     uint32_t layerMask, bool hitTriggers);
  bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, float maxDistance, uint32_t layerMask,
                  bool hitTriggers, RaycastHit* hit);
  bool BoxCast(const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation,
               const Vector3& direction, float maxDistance, uint32_t layerMask, bool hitTriggers, RaycastHit* hit);
  /// Overlaps into `out` (cleared first), in the order the colliders were made.
  void OverlapSphere(const Vector3& position, float radius, uint32_t layerMask, bool hitTriggers,
                     std::vector<Collider*>& out);
  void OverlapBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation, uint32_t layerMask,
                  bool hitTriggers, std::vector<Collider*>& out);
  /// The broadphase boxes of the objects on those layers that reach into the region, into `out`.
  /// They are loose (margins, room for motion), so a cast whose path misses them all hits nothing.
  void BroadphaseBoxes(const Bounds& region, uint32_t layerMask, bool hitTriggers, std::vector<Bounds>& out);

  /// Collision objects in the simulation now (bodies, static colliders, body-attached triggers).
  int objectCount() const;
  /// Pairs of colliders currently touching or overlapping.
  int contactPairCount() const;

  // Bookkeeping called by the components.
  void AddCollider(Collider* c);
  /// `notify` false leaves trigger partners untold (the collider is being torn down).
  void RemoveCollider(Collider* c, bool notify = true);
  void ColliderChanged(Collider* c);
  void AddRigidbody(Rigidbody* rb);
  void RemoveRigidbody(Rigidbody* rb);
  void RigidbodyChanged(Rigidbody* rb, bool rebuild);
  /// The layer matrix changed: every pair is filtered again.
  void LayerMatrixChanged();

  // Live state of bodies in the simulation.
  Vector3 BodyVelocity(const Rigidbody* rb) const;
  bool BodySleeping(const Rigidbody* rb) const;
  Vector3 BodyAngularVelocity(const Rigidbody* rb) const;
  void SetBodyVelocity(Rigidbody* rb, const Vector3& v);
  void SetBodyAngularVelocity(Rigidbody* rb, const Vector3& w);
  void ApplyImpulse(Rigidbody* rb, const Vector3& impulse, bool massScaled);
  void ApplyTorqueImpulse(Rigidbody* rb, const Vector3& torque, bool inertiaScaled);
  void TeleportBody(Rigidbody* rb);
  /// A move was asked for: the next step must look at the body.
  void BodyMoved(Rigidbody* rb);
  Bounds ColliderBounds(const Collider* c) const;
  bool IsInWorld(const Collider* c) const;
  Rigidbody* OwnerOf(const Collider* c) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
