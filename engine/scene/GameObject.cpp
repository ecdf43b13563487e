/*
 * Builds, changes and searches the tree of game objects. Each object owns its components and
 * children through unique_ptr, while links to parent, world and transform are raw pointers. An
 * object in a world hands attachment, activation and reparenting on to that World; a detached one
 * just edits its own vectors and flags. The static searches return only active objects of the
 * current world.
 */
#include "engine/scene/GameObject.h"

#include <algorithm>

#include "engine/scene/Transform.h"
#include "engine/scene/World.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {
  // The Transform must be the first component: CloneTree skips index 0 because this constructor
  // has already filled it.
  auto t = std::make_unique<Transform>();
  transform_ = t.get();
  t->gameObject_ = this;
  components_.push_back(std::move(t));
}

// Components are popped from the back, so the Transform, added first, is destroyed last and the
// others can still reach it.
GameObject::~GameObject() {
  // Children first, then components, so nothing outlives what it points up to.
  children_.clear();
  while (!components_.empty()) components_.pop_back();
}

GameObject* GameObject::Create(std::string name) {
  return World::current().AddRoot(std::unique_ptr<GameObject>(new GameObject(std::move(name))));
}

std::unique_ptr<GameObject> GameObject::CreateDetached(std::string name) {
  return std::unique_ptr<GameObject>(new GameObject(std::move(name)));
}

Component* GameObject::Attach(std::unique_ptr<Component> component) {
  Component* c = component.get();
  // The owner is set before the world is told, so the component can already reach its object then.
  c->gameObject_ = this;
  components_.push_back(std::move(component));
  if (world_) world_->ComponentAttached(c);
  return c;
}

GameObject* GameObject::AddChild(std::unique_ptr<GameObject> child) {
  if (world_) return world_->AddChild(std::move(child), this);
  GameObject* raw = child.get();
  raw->parent_ = this;
  children_.push_back(std::move(child));
  raw->transform_->Invalidate();
  return raw;
}

// Compares the exact class name, so a base class name does not find a derived component, unlike
// GetComponent<T> with its dynamic_cast.
Component* GameObject::GetComponentByTypeName(std::string_view typeName) const {
  for (const auto& c : components_)
    if (c->TypeName() == typeName) return c.get();
  return nullptr;
}

void GameObject::SetActive(bool value) {
  if (activeSelf_ == value) return;
  if (world_) {
    world_->SetActive(this, value);
  } else {
    // Outside a world only the object's own flag changes; activeInHierarchy_ keeps its initial
    // false.
    activeSelf_ = value;
  }
}

void GameObject::SendMessage(std::string_view handlerName, const std::any& arg) {
  // An empty any becomes null, which handlers taking an argument see as a default value.
  SendMessage(handlerName, arg.has_value() ? &arg : nullptr);
}

void GameObject::SendMessage(std::string_view handlerName, const std::any* arg) {
  // A handler may add components; walk by index over the ones present now.
  size_t n = components_.size();
  // The second bound stops the walk if a handler has shortened the list.
  for (size_t i = 0; i < n && i < components_.size(); ++i) components_[i]->CallHandler(handlerName, arg);
}

void GameObject::SetParentObject(GameObject* newParent, bool worldPositionStays) {
  if (newParent == parent_) return;
  // The walk starts at newParent itself, so parenting an object to itself is refused too.
  for (GameObject* p = newParent; p; p = p->parent_)
    if (p == this) return;  // cannot become its own descendant
  Vector3 worldPos;
  Quaternion worldRot;
  Vector3 worldScale;
  // The world pose has to be read while the old parent is still linked.
  if (worldPositionStays) {
    worldPos = transform_->position();
    worldRot = transform_->rotation();
    worldScale = transform_->lossyScale();
  }
  if (world_) {
    world_->Reparent(this, newParent);
  } else {
    // Detached trees (templates under construction) only move within themselves.
    if (!parent_ || !newParent) return;
    auto& from = parent_->children_;
    auto it = std::find_if(from.begin(), from.end(), [&](auto& p) { return p.get() == this; });
    // Ownership is moved out before the erase; erasing first would destroy this object.
    std::unique_ptr<GameObject> self = std::move(*it);
    from.erase(it);
    parent_ = newParent;
    newParent->children_.push_back(std::move(self));
  }
  transform_->Invalidate();
  if (worldPositionStays) {
    transform_->setPosition(worldPos);
    transform_->setRotation(worldRot);
    Vector3 parentScale = newParent ? newParent->transform_->lossyScale() : V3::one;
    // Undoes the parent's scale per axis: world scale 6 under a parent scale of 2 gives local 3. A
    // parent scale of 0 cannot be divided out, so the world value is kept.
    auto safe = [](float s, float p) { return p != 0.0f ? s / p : s; };
    transform_->setLocalScale(
        {safe(worldScale.x, parentScale.x), safe(worldScale.y, parentScale.y), safe(worldScale.z, parentScale.z)});
  }
}

namespace {
// Depth first, as a plain recursion: the search runs in play and must not allocate.
GameObject* FindActiveNamed(GameObject* o, std::string_view name) {
  // An inactive object ends the search of its whole subtree.
  if (!o->activeInHierarchy()) return nullptr;
  if (o->name() == name) return o;
  for (const auto& c : o->children())
    if (GameObject* found = FindActiveNamed(c.get(), name)) return found;
  return nullptr;
}
}  // namespace

GameObject* GameObject::Find(std::string_view name) {
  World* w = World::Current();
  if (!w) return nullptr;
  if (name.find('/') != std::string_view::npos) {
    // Splits at the first slash only: "a/b/c" looks for root "a", then passes "b/c" to
    // Transform::Find. If that fails, later roots of the same name are still tried.
    std::string_view head = name.substr(0, name.find('/'));
    std::string_view rest = name.substr(name.find('/') + 1);
    for (const auto& r : w->roots())
      if (r->activeInHierarchy() && r->name() == head)
        if (Transform* t = r->transform()->Find(rest); t && t->gameObject()->activeInHierarchy())
          return t->gameObject();
    return nullptr;
  }
  for (const auto& r : w->roots())
    if (GameObject* found = FindActiveNamed(r.get(), name)) return found;
  return nullptr;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  World* w = World::Current();
  if (!w) return out;
  // A std::function, because the lambda has to call itself by name.
  std::function<void(GameObject*)> walk = [&](GameObject* o) {
    if (!o->activeInHierarchy()) return;
    if (o->tag() == tag) out.push_back(o);
    for (const auto& c : o->children()) walk(c.get());
  };
  for (const auto& r : w->roots()) walk(r.get());
  return out;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  // Parents are collected before their children and roots in order, so the front is the first
  // match depth first.
  auto all = FindGameObjectsWithTag(tag);
  return all.empty() ? nullptr : all.front();
}

}  // namespace engine
