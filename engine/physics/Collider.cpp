/*
 * Connects collider components to the PhysicsWorld system of their world. OnEnable finds that
 * system and registers the collider, and OnDisable undoes both; in between, physics_ is set, and
 * whenever it is null, queries use fallbacks and changes are not reported. The setters store their
 * value unchecked and call ShapeChanged. shape() describes the current fields, while Problem()
 * puts an unusable value into words and is empty if it finds none.
 */
#include "engine/physics/Collider.h"

#include <sstream>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

CROSSWAY_REGISTER_COMPONENT(BoxCollider);
CROSSWAY_REGISTER_COMPONENT(SphereCollider);
CROSSWAY_REGISTER_COMPONENT(CapsuleCollider);
CROSSWAY_REGISTER_COMPONENT(MeshCollider);

namespace {
std::string Text(const Vector3& v) {
  std::ostringstream s;
  s << "(" << v.x << ", " << v.y << ", " << v.z << ")";
  return s.str();
}
bool NonNegative(float v) { return v >= 0.0f; }  // false for NaN too
bool NonNegative(const Vector3& v) { return NonNegative(v.x) && NonNegative(v.y) && NonNegative(v.z); }
}  // namespace

// ---- Collider ---------------------------------------------------------------------------------

Collider::Collider(const Collider& other)
    : Behaviour(other), isTrigger_(other.isTrigger_), material_(other.material_) {}

Collider::~Collider() {
  // Normally gone already through OnDisable; a half-destroyed collider must not reach callbacks.
  if (physics_) physics_->RemoveCollider(this, false);
}

Rigidbody* Collider::attachedRigidbody() const { return physics_ ? physics_->OwnerOf(this) : nullptr; }

void Collider::setIsTrigger(bool value) {
  // An unchanged flag returns early, so the physics world is not told of a change that did not
  // happen. The other setters here report each call.
  if (isTrigger_ == value) return;
  isTrigger_ = value;
  ShapeChanged();
}

void Collider::setMaterial(const PhysicMaterial& value) {
  material_ = value;
  ShapeChanged();
}

bool Collider::isInWorld() const { return physics_ && physics_->IsInWorld(this); }

// Outside the physics world there is no shape to measure, so the result is a default Bounds, moved
// to the transform's position if there is a transform.
Bounds Collider::bounds() const {
  if (physics_) return physics_->ColliderBounds(this);
  Bounds b;
  if (transform()) b.center = transform()->position();
  return b;
}

// Does nothing while the collider is unregistered; OnEnable hands the physics world the collider
// itself, with whatever fields it has by then.
void Collider::ShapeChanged() {
  if (physics_) physics_->ColliderChanged(this);
}

void Collider::OnEnable() {
  // A collider without a game object or world stays unregistered, with physics_ still null.
  World* w = gameObject() ? gameObject()->world() : nullptr;
  if (!w) return;
  // The copy constructor does not take this pointer over, so a copied collider has to register
  // itself here.
  physics_ = &w->system<PhysicsWorld>();
  physics_->AddCollider(this);
}

void Collider::OnDisable() {
  // Removal needs the pointer, so it is cleared afterwards. Once it is null a second call does
  // nothing, which is why OnDestroy can simply repeat this after a normal disable.
  if (physics_) physics_->RemoveCollider(this);
  physics_ = nullptr;
}

void Collider::OnDestroy() { OnDisable(); }

// Hands the fields themselves to the visitor, bypassing the setters, so no ShapeChanged follows
// from here. The derived versions call this one first and then add their own fields.
void Collider::Reflect(FieldVisitor& v) {
  v.Field("isTrigger", isTrigger_);
  v.Field("dynamicFriction", material_.dynamicFriction);
  v.Field("staticFriction", material_.staticFriction);
  v.Field("bounciness", material_.bounciness);
}

// ---- BoxCollider ------------------------------------------------------------------------------

void BoxCollider::setSize(const Vector3& value) {
  size_ = value;
  ShapeChanged();
}

void BoxCollider::setCenter(const Vector3& value) {
  center_ = value;
  ShapeChanged();
}

// Fills in only what a box needs; the other members keep the defaults of ColliderShape. The result
// is built from the fields on each call, so a setter has no cached shape to refresh.
ColliderShape BoxCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Box;
  s.size = size_;
  s.center = center_;
  return s;
}

// Zero passes, and NaN is reported as negative too. A size of 1, -2, 1 gives "negative size (1,
// -2, 1)".
std::string BoxCollider::Problem() const { return NonNegative(size_) ? "" : "negative size " + Text(size_); }

void BoxCollider::Reflect(FieldVisitor& v) {
  Collider::Reflect(v);
  v.Field("size", size_);
  v.Field("center", center_);
}

// ---- SphereCollider ---------------------------------------------------------------------------

void SphereCollider::setRadius(float value) {
  radius_ = value;
  ShapeChanged();
}

void SphereCollider::setCenter(const Vector3& value) {
  center_ = value;
  ShapeChanged();
}

ColliderShape SphereCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Sphere;
  s.radius = radius_;
  s.center = center_;
  return s;
}

std::string SphereCollider::Problem() const {
  // std::to_string prints six decimals, so -0.5 reads "negative radius -0.500000".
  return NonNegative(radius_) ? "" : "negative radius " + std::to_string(radius_);
}

void SphereCollider::Reflect(FieldVisitor& v) {
  Collider::Reflect(v);
  v.Field("radius", radius_);
  v.Field("center", center_);
}

// ---- CapsuleCollider --------------------------------------------------------------------------

void CapsuleCollider::setRadius(float value) {
  radius_ = value;
  ShapeChanged();
}

void CapsuleCollider::setHeight(float value) {
  height_ = value;
  ShapeChanged();
}

void CapsuleCollider::setDirection(int axis) {
  // Any number is stored; Problem() reports one outside 0 to 2.
  direction_ = axis;
  ShapeChanged();
}

void CapsuleCollider::setCenter(const Vector3& value) {
  center_ = value;
  ShapeChanged();
}

ColliderShape CapsuleCollider::shape() const {
  ColliderShape s;
  s.kind = ColliderShape::Kind::Capsule;
  s.radius = radius_;
  s.height = height_;
  s.direction = direction_;
  s.center = center_;
  return s;
}

// Only the first problem is returned: with radius -1 and direction 5, the message is about the
// radius.
std::string CapsuleCollider::Problem() const {
  if (!NonNegative(radius_)) return "negative radius " + std::to_string(radius_);
  if (!NonNegative(height_)) return "negative height " + std::to_string(height_);
  if (direction_ < 0 || direction_ > 2) return "direction " + std::to_string(direction_) + " is not 0, 1 or 2";
  return {};
}

void CapsuleCollider::Reflect(FieldVisitor& v) {
  Collider::Reflect(v);
  v.Field("radius", radius_);
  v.Field("height", height_);
  v.Field("direction", direction_);
  v.Field("center", center_);
}

// ---- MeshCollider -----------------------------------------------------------------------------

void MeshCollider::setSharedMesh(std::shared_ptr<const MeshData> mesh) {
  // Shared ownership keeps the mesh data alive as long as the collider refers to it. A null
  // pointer is allowed and turns the shape into None.
  mesh_ = std::move(mesh);
  ShapeChanged();
}

void MeshCollider::setConvex(bool value) {
  convex_ = value;
  ShapeChanged();
}

ColliderShape MeshCollider::shape() const {
  ColliderShape s;
  // A collider still waiting for its mesh simply has no shape.
  s.kind = mesh_ ? ColliderShape::Kind::Mesh : ColliderShape::Kind::None;
  s.mesh = mesh_;
  s.convex = convex_;
  return s;
}

std::string MeshCollider::Problem() const {
  // A missing mesh is no problem, since the collider may still be waiting for it; only a mesh that
  // is present but empty is reported.
  if (mesh_ && mesh_->vertices.empty()) return "mesh has no vertices";
  return {};
}

void MeshCollider::Reflect(FieldVisitor& v) {
  Collider::Reflect(v);
  // Only the flag goes through the visitor; the mesh is set with setSharedMesh.
  v.Field("convex", convex_);
}

}  // namespace engine
