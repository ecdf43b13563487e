/*
 * Stores local values and derives world values from them on demand. A setter changes the local
 * value and calls Invalidate, which marks this transform and those below it dirty; the next world
 * read calls UpdateWorld, which brings the parents up to date first. All of this rests on one
 * rule: a clean transform has clean parents. World setters convert to the parent's space and store
 * a local value, and the hierarchy itself belongs to the game objects, so a transform without one
 * acts as a root.
 */
#include "engine/scene/Transform.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

// Copies just the local values. The copy starts dirty, marked as changed and without a watcher,
// since the cache and the watcher belong to the original's place in the tree.
Transform::Transform(const Transform& other)
    : Component(other),
      localPosition_(other.localPosition_),
      localRotation_(other.localRotation_),
      localScale_(other.localScale_) {}

const std::string& Transform::TypeName() const {
  static const std::string name = "Transform";
  return name;
}

std::unique_ptr<Component> Transform::Clone() const { return std::make_unique<Transform>(*this); }

const HandlerTable& Transform::HandlerList() const {
  static const HandlerTable none;
  return none;
}

// The watcher is told before the early return, because a transform that is already dirty may still
// owe it a notice. It is also told before the dirty flag is set, so world values read inside the
// callback can be the old ones; note the transform there and read it later.
void Transform::Invalidate() {
  hasChanged = true;
  if (watcher_ && !watcherTold_) {
    watcherTold_ = true;
    watcher_->TransformChanged(*this);
  }
  // A clean child always has a clean parent, so a dirty transform already has dirty children.
  if (worldDirty_) return;
  worldDirty_ = true;
  if (GameObject* go = gameObject())
    for (const auto& child : go->children()) child->transform()->Invalidate();
}

void Transform::Watch(TransformWatcher* watcher) {
  watcher_ = watcher;
  watcherTold_ = false;
  // A dirty transform would stop changes from above before they reached it, so watching starts
  // from a clean one.
  UpdateWorld();
  if (watcher_ && hasChanged) {
    watcherTold_ = true;
    watcher_->TransformChanged(*this);
  }
}

void Transform::Rewatch() {
  watcherTold_ = false;
  // A clean transform has clean parents, and only clean transforms pass a change on downward.
  UpdateWorld();
}

void Transform::UpdateWorld() const {
  if (!worldDirty_) return;
  Matrix4x4 local = TRS(localPosition_, localRotation_, localScale_);
  // Reading the parent's matrix cleans the parent first, and so on upward, which keeps the rule
  // that a clean child has clean parents.
  if (Transform* p = parent()) {
    world_ = p->localToWorldMatrix() * local;
    // Kept apart from the matrix, where scale and shear are mixed in with the rotation.
    // Normalizing stops rounding errors from building up down the tree.
    worldRotation_ = glm::normalize(p->rotation() * localRotation_);
  } else {
    world_ = local;
    worldRotation_ = localRotation_;
  }
  worldDirty_ = false;
}

void Transform::setLocalPosition(const Vector3& p) {
  localPosition_ = p;
  Invalidate();
}

void Transform::setLocalRotation(const Quaternion& q) {
  localRotation_ = glm::normalize(q);
  Invalidate();
}

void Transform::setLocalScale(const Vector3& s) {
  localScale_ = s;
  Invalidate();
}

const Matrix4x4& Transform::localToWorldMatrix() const {
  UpdateWorld();
  return world_;
}

Matrix4x4 Transform::worldToLocalMatrix() const { return glm::inverse(localToWorldMatrix()); }

Vector3 Transform::position() const {
  UpdateWorld();
  return Vector3(world_[3]);
}

Quaternion Transform::rotation() const {
  UpdateWorld();
  return worldRotation_;
}

// Multiplies the scales axis by axis and ignores rotation, so it is inexact under a rotated,
// unevenly scaled parent. With a parent scale of (2,1,1) and a child turned a quarter about z, it
// gives (2,1,1) though the child's y axis is the one stretched.
Vector3 Transform::lossyScale() const {
  Vector3 s = localScale_;
  for (Transform* p = parent(); p; p = p->parent()) s *= p->localScale_;
  return s;
}

// With an unrotated parent at (10,0,0) and scale 2, a world position of (14,0,0) is stored as
// local (2,0,0). A parent with a zero scale has no inverse, so no usable local position comes out.
void Transform::setPosition(const Vector3& p) {
  if (Transform* par = parent())
    localPosition_ = Vector3(par->worldToLocalMatrix() * Vector4(p, 1.0f));
  else
    localPosition_ = p;
  Invalidate();
}

void Transform::setRotation(const Quaternion& q) {
  if (Transform* par = parent())
    localRotation_ = glm::normalize(glm::inverse(par->rotation()) * q);
  else
    localRotation_ = glm::normalize(q);
  Invalidate();
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
  setPosition(p);
  setRotation(q);
}

Vector3 Transform::TransformPoint(const Vector3& p) const { return Vector3(localToWorldMatrix() * Vector4(p, 1.0f)); }

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
  return Vector3(worldToLocalMatrix() * Vector4(p, 1.0f));
}

// The w of 0 leaves out the translation, where the 1 used for points keeps it.
Vector3 Transform::TransformVector(const Vector3& v) const { return Vector3(localToWorldMatrix() * Vector4(v, 0.0f)); }

Vector3 Transform::InverseTransformVector(const Vector3& v) const {
  return Vector3(worldToLocalMatrix() * Vector4(v, 0.0f));
}

// In Self space the delta is turned by this transform's rotation but not scaled, so its length is
// in world units either way.
void Transform::Translate(const Vector3& delta, Space relativeTo) {
  if (relativeTo == Space::World)
    setPosition(position() + delta);
  else
    setPosition(position() + TransformDirection(delta));
}

// The side of the multiplication picks the axes: q on the right turns about the transform's own
// axes, on the left about the world's.
void Transform::Rotate(const Vector3& eulers, Space relativeTo) {
  Quaternion q = Quat::Euler(eulers);
  if (relativeTo == Space::Self)
    setLocalRotation(localRotation_ * q);
  else
    setRotation(q * rotation());
}

void Transform::Rotate(const Vector3& axis, float angle, Space relativeTo) {
  if (relativeTo == Space::Self)
    setLocalRotation(localRotation_ * Quat::AngleAxis(angle, axis));
  else
    setRotation(Quat::AngleAxis(angle, axis) * rotation());
}

// Turns the offset from the point, then the object itself by the same amount. A half turn about
// the y axis through (1,0,0) takes (3,0,0) to (-1,0,0).
void Transform::RotateAround(const Vector3& point, const Vector3& axis, float angle) {
  Quaternion q = Quat::AngleAxis(angle, axis);
  Vector3 pos = position();
  setPosition(point + q * (pos - point));
  setRotation(q * rotation());
}

void Transform::LookAt(const Vector3& worldPosition, const Vector3& worldUp) {
  Vector3 dir = worldPosition - position();
  // Closer than about a millionth of a unit there is no usable direction, so the rotation stays as
  // it is.
  if (V3::SqrMagnitude(dir) < 1e-12f) return;
  setRotation(Quat::LookRotation(dir, worldUp));
}

Transform* Transform::parent() const {
  GameObject* go = gameObject();
  return go && go->parentObject() ? go->parentObject()->transform() : nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  if (GameObject* go = gameObject())
    go->SetParentObject(newParent ? newParent->gameObject() : nullptr, worldPositionStays);
}

int Transform::childCount() const {
  GameObject* go = gameObject();
  return go ? static_cast<int>(go->children().size()) : 0;
}

Transform* Transform::GetChild(int index) const {
  GameObject* go = gameObject();
  if (!go || index < 0 || index >= static_cast<int>(go->children().size())) return nullptr;
  return go->children()[index]->transform();
}

// Takes one name per level and follows the first match without going back: if two children are
// called "Arm", "Arm/Hand" searches the first alone. An empty path gives nullptr, not this
// transform; "Arm/" gives the same as "Arm".
Transform* Transform::Find(std::string_view path) const {
  const Transform* at = this;
  while (!path.empty() && at) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (const auto& child : at->gameObject()->children())
      if (child->name() == part) {
        next = child->transform();
        break;
      }
    at = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<Transform*>(at == this ? nullptr : at);
}

Transform* Transform::root() const {
  Transform* t = const_cast<Transform*>(this);
  while (Transform* p = t->parent()) t = p;
  return t;
}

// A transform counts as a child of itself; a null argument gives false.
bool Transform::IsChildOf(const Transform* other) const {
  for (const Transform* t = this; t; t = t->parent())
    if (t == other) return true;
  return false;
}

// Roots are counted among the world's roots; an object with neither parent nor world gets 0.
int Transform::GetSiblingIndex() const {
  GameObject* go = gameObject();
  if (!go) return 0;
  const auto* siblings = go->parentObject() ? &go->parentObject()->children()
                         : go->world()      ? &go->world()->roots()
                                            : nullptr;
  if (!siblings) return 0;
  for (size_t i = 0; i < siblings->size(); ++i)
    if ((*siblings)[i].get() == go) return static_cast<int>(i);
  return 0;
}

// The index is the final place, counted after the object is taken out: moving A to 2 in A, B, C, D
// gives B, C, A, D. Values out of range are clamped. World values don't depend on sibling order,
// so nothing is invalidated.
void Transform::SetSiblingIndex(int index) {
  GameObject* go = gameObject();
  if (!go || !go->parentObject()) return;  // root order is creation order
  auto& siblings = go->parentObject()->children_;
  int from = GetSiblingIndex();
  index = std::clamp(index, 0, static_cast<int>(siblings.size()) - 1);
  if (from == index) return;
  auto moving = std::move(siblings[from]);
  siblings.erase(siblings.begin() + from);
  siblings.insert(siblings.begin() + index, std::move(moving));
}

void Transform::SetAsLastSibling() {
  GameObject* go = gameObject();
  if (go && go->parentObject()) SetSiblingIndex(static_cast<int>(go->parentObject()->children().size()) - 1);
}

// The children become roots and keep their world positions. The loop relies on SetParent taking
// the child out of this list.
void Transform::DetachChildren() {
  GameObject* go = gameObject();
  if (!go) return;
  while (!go->children().empty()) go->children().back()->transform()->SetParent(nullptr, true);
}

}  // namespace engine
