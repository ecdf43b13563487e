/*
 * Wraps the engine's physics queries in a few fixed shapes. The overlap calls collect the
 * colliders at a place, while HasObject, HasObjectInBox and RaycastHit send a ray or shape along a
 * direction and report whether, or what, it hits. Nothing is kept between calls, and each box is
 * passed with the identity rotation.
 */
#include "game/core/ObjectSearcher.h"

#include "engine/physics/Physics.h"

namespace Korvane {

using engine::Physics;

std::vector<engine::Collider*> ObjectSearcher::GetObject(Form form, const engine::Vector3& center,
                                                         const engine::Vector3& halfExtents, uint32_t layerMask) {
  switch (form) {
    case Form::Box: return OverlapBox(center, halfExtents, layerMask);
    // Only x is read for a sphere: half extents (2, 5, 5) give a radius of 2.
    case Form::Sphere: return OverlapSphere(center, halfExtents.x, layerMask);
    // No query is made for a point; it gets the empty list below, as does a number outside the
    // enum.
    case Form::Point: break;
  }
  return {};
}

std::vector<engine::Collider*> ObjectSearcher::OverlapSphere(const engine::Vector3& center, float radius,
                                                             uint32_t layerMask) {
  return Physics::OverlapSphere(center, radius, layerMask);
}

std::vector<engine::Collider*> ObjectSearcher::OverlapBox(const engine::Vector3& center,
                                                          const engine::Vector3& halfExtents, uint32_t layerMask) {
  // These are half sizes: (1, 1, 1) covers a box 2 units long on each axis.
  return Physics::OverlapBox(center, halfExtents, engine::Quat::identity, layerMask);
}

void ObjectSearcher::OverlapBox(const engine::Vector3& center, const engine::Vector3& halfExtents,
                                uint32_t layerMask, std::vector<engine::Collider*>& out) {
  // The engine call takes the buffer third, whereas this overload takes it last.
  Physics::OverlapBoxNonAlloc(center, halfExtents, out, engine::Quat::identity, layerMask);
}

bool ObjectSearcher::HasObject(const engine::Vector3& center, const engine::Vector3& direction, float distance,
                               uint32_t layerMask) {
  return Physics::Raycast(center, direction, distance, layerMask);
}

engine::Transform* ObjectSearcher::RaycastHit(Form form, const engine::Vector3& origin,
                                              const engine::Vector3& halfExtents, const engine::Vector3& direction,
                                              float distance, uint32_t layerMask) {
  engine::RaycastHit hit;
  // Box is cast as a plain ray too, so its half extents have no effect here. HasObjectInBox sweeps
  // a real box but answers only true or false.
  bool found = form == Form::Sphere ? Physics::SphereCast(origin, halfExtents.x, direction, hit, distance, layerMask)
                                    : Physics::Raycast(origin, direction, hit, distance, layerMask);
  // The transform is read only after a hit; otherwise the caller gets null and must check for it.
  return found ? hit.transform : nullptr;
}

bool ObjectSearcher::HasObjectInBox(const engine::Vector3& origin, const engine::Vector3& halfExtents,
                                    const engine::Vector3& direction, float distance, uint32_t layerMask) {
  return Physics::BoxCast(origin, halfExtents, direction, engine::Quat::identity, distance, layerMask);
}

}  // namespace Korvane
