#pragma once
// Physics query shorthands used by the road, the car and the traffic.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine

namespace Korvane {

class ObjectSearcher {
 public:
  enum class Form { Sphere = 0, Box = 1, Point = 2 };

  /// Box: colliders overlapping the axis-aligned box; Sphere: overlapping the sphere of radius
  /// halfExtents.x; Point: none.
  static std::vector<engine::Collider*> GetObject(Form form, const engine::Vector3& center,
                                                  const engine::Vector3& halfExtents, uint32_t layerMask);
  static std::vector<engine::Collider*> OverlapSphere(const engine::Vector3& center, float radius, uint32_t layerMask);
  /// The box is not rotated.
  static std::vector<engine::Collider*> OverlapBox(const engine::Vector3& center, const engine::Vector3& halfExtents,
                                                   uint32_t layerMask);
  /// The same into `out` (cleared first), for callers that keep a buffer from frame to frame.
  static void OverlapBox(const engine::Vector3& center, const engine::Vector3& halfExtents, uint32_t layerMask,
                         std::vector<engine::Collider*>& out);
  /// True if a ray hits anything within the distance.
  static bool HasObject(const engine::Vector3& center, const engine::Vector3& direction, float distance,
                        uint32_t layerMask);
  /// The object of the first collider hit: Sphere casts a sphere of radius halfExtents.x, every
  /// other form a plain ray; none if nothing is hit.
  static engine::Transform* RaycastHit(Form form, const engine::Vector3& origin, const engine::Vector3& halfExtents,
                                       const engine::Vector3& direction, float distance, uint32_t layerMask);
  /// True if an unrotated box swept along the direction hits anything.
  static bool HasObjectInBox(const engine::Vector3& origin, const engine::Vector3& halfExtents,
                             const engine::Vector3& direction, float distance, uint32_t layerMask);
};

}  // namespace Korvane
