#pragma once
// Components: the behaviour attached to game objects, with the full lifecycle
// (Awake, OnEnable, Start, FixedUpdate, Update, LateUpdate, OnDisable, OnDestroy).

#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Fields.h"
#include "engine/scene/Handlers.h"
#include "engine/scene/Object.h"

namespace engine {

class GameObject;
class Transform;
class World;
class Collider;
struct Collision;

/// Which per-frame callbacks a class overrides; found at compile time, so objects without
/// Update never enter the update loop and resting contacts nobody listens to cost no call.
enum CallbackBits : uint8_t {
  kCallUpdate = 1,
  kCallFixedUpdate = 2,
  kCallLateUpdate = 4,
  kCallStart = 8,
  kCallTriggerStay = 16,
  kCallCollisionStay = 32,
};

class Component : public Object {
 public:
  Component() = default;
  Component(const Component& other);
  Component& operator=(const Component&) = delete;
  ~Component() override;

  GameObject* gameObject() const { return gameObject_; }
  Transform* transform() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(std::string_view t) const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;

  /// The class name without namespace ("GameManager").
  virtual const std::string& TypeName() const = 0;
  virtual std::unique_ptr<Component> Clone() const = 0;
  virtual const HandlerTable& HandlerList() const = 0;
  virtual void Reflect(FieldVisitor&) {}

  /// Calls this component's handler of that name; false (and nothing happens) if it has none.
  bool CallHandler(std::string_view handlerName, const std::any* arg = nullptr);

  /// Whether callbacks of this component run: enabled and on an active object.
  bool isActiveAndEnabled() const;
  /// Transforms and other plain components are always enabled; behaviours can switch.
  virtual bool enabledSelf() const { return true; }

  // Lifecycle.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

  // Physics notifications, delivered in the fixed step to the components of both objects.
  virtual void OnTriggerEnter(Collider* /*other*/) {}
  virtual void OnTriggerStay(Collider* /*other*/) {}
  virtual void OnTriggerExit(Collider* /*other*/) {}
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionStay(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}

  uint8_t callbackBits() const { return callbackBits_; }

 protected:
  void setCallbackBits(uint8_t bits) { callbackBits_ = bits; }

 private:
  friend class GameObject;
  friend class World;

  GameObject* gameObject_ = nullptr;
  uint8_t callbackBits_ = 0;
  bool awakened_ = false;
  bool enabledState_ = false;  // OnEnable delivered, OnDisable pending
  bool started_ = false;
  bool startQueued_ = false;
  bool destroyQueued_ = false;
  int updateSlot_ = -1;  // index in the world's update list
};

}  // namespace engine
