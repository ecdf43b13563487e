#pragma once
// Queries and settings of the physics world the game runs in (the current world's PhysicsWorld).
// Layer masks select colliders by their object's layer; the layer collision matrix decides which
// layers touch at all.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/MeshData.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

enum class QueryTriggerInteraction {
  UseGlobal,  // Physics::queriesHitTriggers decides
  Ignore,
  Collide,
};

struct RaycastHit {
  Vector3 point{0.0f};
  Vector3 normal{0.0f};
  float distance = 0.0f;
  Collider* collider = nullptr;
  Transform* transform = nullptr;
  Rigidbody* rigidbody = nullptr;
};

class Physics {
 public:
  static constexpr float Infinity = 1e30f;
  static constexpr uint32_t AllLayers = 0xFFFFFFFFu;
  /// Every layer but "Ignore Raycast" (2).
  static constexpr uint32_t DefaultRaycastLayers = ~(1u << 2);

  static Vector3 gravity();
  static void setGravity(const Vector3& value);
  static bool queriesHitTriggers();
  static void setQueriesHitTriggers(bool value);

  static void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layer1, int layer2);
  /// Whether colliders on these two layers touch (the matrix, both ways).
  static bool LayersCollide(int layer1, int layer2);
  /// Gravity, the trigger switch and the matrix back to their defaults.
  static void ResetSettings();

  static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Infinity,
                      uint32_t layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance = Infinity,
                      uint32_t layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  /// Every hit along the ray, nearest first.
  static std::vector<RaycastHit> RaycastAll(const Vector3& origin, const Vector3& direction,
                                            float maxDistance = Infinity, uint32_t layerMask = DefaultRaycastLayers,
                                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance = Infinity, uint32_t layerMask = DefaultRaycastLayers,
                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool BoxCast(const Vector3& center, const Vector3& halfExtents, const Vector3& direction, RaycastHit& hit,
                      const Quaternion& orientation = Quaternion(1.0f, 0.0f, 0.0f, 0.0f), float maxDistance = Infinity,
                      uint32_t layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool BoxCast(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                      const Quaternion& orientation = Quaternion(1.0f, 0.0f, 0.0f, 0.0f), float maxDistance = Infinity,
                      uint32_t layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

  /// Colliders touching or inside the shape, in the order they were created.
  static std::vector<Collider*> OverlapSphere(const Vector3& position, float radius, uint32_t layerMask = AllLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static std::vector<Collider*> OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                           const Quaternion& orientation = Quaternion(1.0f, 0.0f, 0.0f, 0.0f),
                                           uint32_t layerMask = AllLayers,
                                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  /// As above, into `results` (cleared first), which keeps its room from one call to the next.
  static void OverlapSphereNonAlloc(const Vector3& position, float radius, std::vector<Collider*>& results,
                                    uint32_t layerMask = AllLayers,
                                    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static void OverlapBoxNonAlloc(const Vector3& center, const Vector3& halfExtents, std::vector<Collider*>& results,
                                 const Quaternion& orientation = Quaternion(1.0f, 0.0f, 0.0f, 0.0f),
                                 uint32_t layerMask = AllLayers,
                                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  /// The loose broadphase boxes of whatever on those layers reaches into the region: a cheap
  /// first look before many casts in one place, since a cast that misses them all hits nothing.
  static void BroadphaseBoxes(const Bounds& region, uint32_t layerMask, std::vector<Bounds>& out,
                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool CheckSphere(const Vector3& position, float radius, uint32_t layerMask = DefaultRaycastLayers,
                          QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
  static bool CheckBox(const Vector3& center, const Vector3& halfExtents,
                       const Quaternion& orientation = Quaternion(1.0f, 0.0f, 0.0f, 0.0f),
                       uint32_t layerMask = DefaultRaycastLayers,
                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
};

}  // namespace engine
