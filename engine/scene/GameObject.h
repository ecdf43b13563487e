#pragma once
// Game objects: a name, a tag, a layer, an active flag, a transform, components and children.
// Objects in the world run their components' lifecycle; objects outside it (templates) never do.

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"

namespace engine {

class World;

class GameObject final : public Object {
 public:
  /// A new root object in the current world, active.
  static GameObject* Create(std::string name = "GameObject");
  /// A new object that belongs to no world (a template under construction).
  static std::unique_ptr<GameObject> CreateDetached(std::string name = "GameObject");

  ~GameObject() override;
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string t) { tag_ = std::move(t); }
  bool CompareTag(std::string_view t) const { return tag_ == t; }
  int layer() const { return layer_; }
  void setLayer(int l) {
    if (l != layer_) ++layerChanges_;
    layer_ = l;
  }
  /// Grows with every layer change of any object: caches of layers know when to look again.
  static uint64_t layerChanges() { return layerChanges_; }

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool value);

  Transform* transform() const { return transform_; }
  World* world() const { return world_; }
  GameObject* parentObject() const { return parent_; }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  bool isDestroyQueued() const { return destroyQueued_; }
  bool surviveLoads() const { return surviveLoads_; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    return static_cast<T*>(Attach(std::make_unique<T>(std::forward<Args>(args)...)));
  }
  /// Adds an already built component (from a factory or a copy); returns it.
  Component* Attach(std::unique_ptr<Component> component);
  /// Takes a detached tree in as the last child; it wakes if this object is live and active.
  GameObject* AddChild(std::unique_ptr<GameObject> child);

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_ && world_) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (const auto& child : children_)
      if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_ && world_) return;
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (const auto& child : children_) child->GetComponentsInChildren<T>(out, includeInactive);
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
      if (auto* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  Component* GetComponentByTypeName(std::string_view typeName) const;

  /// Calls the named handler on every component of this object that has it.
  void SendMessage(std::string_view handlerName, const std::any& arg = {});
  void SendMessage(std::string_view handlerName, const std::any* arg);

  /// The first active object with this name (or "a/b" path from a root) in the current world.
  static GameObject* Find(std::string_view name);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

 private:
  friend class Transform;
  friend class World;
  friend class Object;
  explicit GameObject(std::string name);

  void SetParentObject(GameObject* newParent, bool worldPositionStays);
  void SetSurviveLoads(bool v) { surviveLoads_ = v; }

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  inline static uint64_t layerChanges_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyQueued_ = false;
  bool surviveLoads_ = false;
  World* world_ = nullptr;
  GameObject* parent_ = nullptr;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<std::unique_ptr<GameObject>> children_;
};

template <class T>
T* Component::GetComponent() const {
  return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_ ? gameObject_->GetComponentInChildren<T>(includeInactive) : nullptr;
}
template <class T>
T* Component::GetComponentInParent() const {
  return gameObject_ ? gameObject_->GetComponentInParent<T>() : nullptr;
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (gameObject_) gameObject_->GetComponentsInChildren<T>(out, includeInactive);
  return out;
}

template <class T>
RefMatcher FieldVisitor::MatcherFor() {
  if constexpr (std::is_same_v<T, GameObject>) {
    return nullptr;
  } else {
    return [](GameObject* target) -> Object* { return target ? target->GetComponent<T>() : nullptr; };
  }
}

}  // namespace engine
