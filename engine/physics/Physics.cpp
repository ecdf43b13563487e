/*
 * Keeps the physics settings in one static object and forwards the queries to the PhysicsWorld of
 * the current world. The settings belong to no world, so they carry over from one world to the
 * next until they are set again or reset. A query first settles its trigger option to a plain bool
 * with HitTriggers, then passes it on with the layer mask. Gravity is read by the simulation at
 * each step, whereas a change to the layer matrix has to be announced through MatrixChanged.
 */
#include "engine/physics/Physics.h"

#include <array>

#include "engine/core/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/World.h"

namespace engine {
namespace {

constexpr Vector3 kDefaultGravity{0.0f, -9.81f, 0.0f};

struct Settings {
  Vector3 gravity = kDefaultGravity;
  bool queriesHitTriggers = true;
  // Kept symmetric: layer b is set in entry a exactly when a is set in entry b. The simulation's
  // pair test looks at one direction only and relies on this.
  std::array<uint32_t, LayerMask::kCount> collides;  // per layer: the layers it touches
  Settings() { collides.fill(LayerMask::Everything); }
};

// Built on first use, so it is ready even when called during static initialisation.
Settings& S() {
  static Settings s;
  return s;
}

bool ValidLayer(int l) { return l >= 0 && l < LayerMask::kCount; }

PhysicsWorld& Current() { return World::current().system<PhysicsWorld>(); }

// Only UseGlobal reads the switch: with queriesHitTriggers false it gives false, while Collide
// still gives true.
bool HitTriggers(QueryTriggerInteraction q) {
  return q == QueryTriggerInteraction::UseGlobal ? S().queriesHitTriggers : q == QueryTriggerInteraction::Collide;
}

// Collision records hold touch masks worked out from the matrix, so a live PhysicsWorld must mark
// them for renewal. The matrix may also be set before a world or its physics exists; then there is
// nothing to tell.
void MatrixChanged() {
  if (World* w = World::Current())
    if (auto* p = w->findSystem<PhysicsWorld>()) p->LayerMatrixChanged();
}

}  // namespace

Vector3 Physics::gravity() { return S().gravity; }
// Needs no notice: the next step compares gravity with each dynamic body's own and wakes sleepers
// whose value differs.
void Physics::setGravity(const Vector3& value) { S().gravity = value; }
bool Physics::queriesHitTriggers() { return S().queriesHitTriggers; }
void Physics::setQueriesHitTriggers(bool value) { S().queriesHitTriggers = value; }

// Writes both directions to keep the matrix symmetric: for layers 3 and 5, entry 3 changes its bit
// for 5 and entry 5 its bit for 3. A layer out of range leaves everything as it was.
void Physics::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  if (!ValidLayer(layer1) || !ValidLayer(layer2)) return;
  auto& c = S().collides;
  if (ignore) {
    c[layer1] &= ~LayerMask::Bit(layer2);
    c[layer2] &= ~LayerMask::Bit(layer1);
  } else {
    c[layer1] |= LayerMask::Bit(layer2);
    c[layer2] |= LayerMask::Bit(layer1);
  }
  MatrixChanged();
}

// An invalid layer reports true here, since LayersCollide answers false for it.
bool Physics::GetIgnoreLayerCollision(int layer1, int layer2) { return !LayersCollide(layer1, layer2); }

bool Physics::LayersCollide(int layer1, int layer2) {
  if (!ValidLayer(layer1) || !ValidLayer(layer2)) return false;
  return (S().collides[layer1] & LayerMask::Bit(layer2)) != 0;
}

void Physics::ResetSettings() {
  S() = Settings();
  MatrixChanged();
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
  return Current().Raycast(origin, direction, maxDistance, layerMask, HitTriggers(triggers), nullptr);
}

// On a miss `hit` keeps whatever it held before, so read it only after a true result.
bool Physics::Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask, QueryTriggerInteraction triggers) {
  return Current().Raycast(origin, direction, maxDistance, layerMask, HitTriggers(triggers), &hit);
}

// A collider appears once at most, with its nearest hit, even if the ray crosses several of its
// triangles.
std::vector<RaycastHit> Physics::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                                            uint32_t layerMask, QueryTriggerInteraction triggers) {
  return Current().RaycastAll(origin, direction, maxDistance, layerMask, HitTriggers(triggers));
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit& hit,
                         float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers) {
  return Current().SphereCast(origin, radius, direction, maxDistance, layerMask, HitTriggers(triggers), &hit);
}

bool Physics::BoxCast(const Vector3& center, const Vector3& halfExtents, const Vector3& direction, RaycastHit& hit,
                      const Quaternion& orientation, float maxDistance, uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
  // PhysicsWorld takes the orientation before the direction, unlike the public signature.
  return Current().BoxCast(center, halfExtents, orientation, direction, maxDistance, layerMask, HitTriggers(triggers),
                           &hit);
}

bool Physics::BoxCast(const Vector3& center, const Vector3& halfExtents, const Vector3& direction,
                      const Quaternion& orientation, float maxDistance, uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
  return Current().BoxCast(center, halfExtents, orientation, direction, maxDistance, layerMask, HitTriggers(triggers),
                           nullptr);
}

std::vector<Collider*> Physics::OverlapSphere(const Vector3& position, float radius, uint32_t layerMask,
                                              QueryTriggerInteraction triggers) {
  std::vector<Collider*> out;
  OverlapSphereNonAlloc(position, radius, out, layerMask, triggers);
  return out;
}

std::vector<Collider*> Physics::OverlapBox(const Vector3& center, const Vector3& halfExtents,
                                           const Quaternion& orientation, uint32_t layerMask,
                                           QueryTriggerInteraction triggers) {
  std::vector<Collider*> out;
  OverlapBoxNonAlloc(center, halfExtents, out, orientation, layerMask, triggers);
  return out;
}

void Physics::OverlapSphereNonAlloc(const Vector3& position, float radius, std::vector<Collider*>& results,
                                    uint32_t layerMask, QueryTriggerInteraction triggers) {
  Current().OverlapSphere(position, radius, layerMask, HitTriggers(triggers), results);
}

void Physics::OverlapBoxNonAlloc(const Vector3& center, const Vector3& halfExtents, std::vector<Collider*>& results,
                                 const Quaternion& orientation, uint32_t layerMask, QueryTriggerInteraction triggers) {
  Current().OverlapBox(center, halfExtents, orientation, layerMask, HitTriggers(triggers), results);
}

// The mask is tested per collision object: a compound body gives one box for the whole body if any
// of its parts is on a wanted layer.
void Physics::BroadphaseBoxes(const Bounds& region, uint32_t layerMask, std::vector<Bounds>& out,
                              QueryTriggerInteraction triggers) {
  Current().BroadphaseBoxes(region, layerMask, HitTriggers(triggers), out);
}

bool Physics::CheckSphere(const Vector3& position, float radius, uint32_t layerMask, QueryTriggerInteraction triggers) {
  // Refilled before it is read, so colliders left from an earlier call are never looked at. Being
  // shared by all calls, it rules out checks from two threads at once.
  static std::vector<Collider*> found;  // kept: checks run every frame
  OverlapSphereNonAlloc(position, radius, found, layerMask, triggers);
  return !found.empty();
}

bool Physics::CheckBox(const Vector3& center, const Vector3& halfExtents, const Quaternion& orientation,
                       uint32_t layerMask, QueryTriggerInteraction triggers) {
  static std::vector<Collider*> found;
  OverlapBoxNonAlloc(center, halfExtents, found, orientation, layerMask, triggers);
  return !found.empty();
}

}  // namespace engine
