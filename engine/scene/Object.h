#pragma once
// Base of everything that lives in a scene. A destroyed object reads as none through every Ref
// that pointed to it, so code that holds objects across frames holds them by Ref.

#include <cstdint>
#include <memory>
#include <string>

namespace engine {

class Object;
class GameObject;
class Transform;

struct ObjectAnchor {
  Object* object = nullptr;
};

class Object {
 public:
  Object();
  Object(const Object&);             // a copy is a new object with its own identity
  Object& operator=(const Object&);  // keeps identity; copies nothing of it
  virtual ~Object();

  uint64_t GetInstanceID() const { return instanceId_; }
  const std::shared_ptr<ObjectAnchor>& anchor() const { return anchor_; }

  /// Destroys a game object (with its children) or a component at the end of the frame,
  /// or after `delay` seconds of scaled time.
  static void Destroy(Object* object, float delay = 0.0f);
  /// Destroys at once; for tools and tear-down, not for play.
  static void DestroyImmediate(Object* object);
  /// Keeps a root game object (or a component's root object) through scene loads.
  static void DontDestroyOnLoad(Object* object);
  /// Copies a template tree into the active scene; the copy is named "<name>(Clone)".
  static GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
  static GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays);

 protected:
  /// Called by the destroy path once the object is gone for good.
  void MarkDestroyed();

 private:
  std::shared_ptr<ObjectAnchor> anchor_;
  uint64_t instanceId_;
};

/// A weak reference that turns to none when its object is destroyed.
class RefBase {
 public:
  RefBase() = default;
  explicit RefBase(const Object* o) : anchor_(o ? o->anchor() : nullptr) {}
  Object* object() const { return anchor_ ? anchor_->object : nullptr; }
  void reset(const Object* o = nullptr) { anchor_ = o ? o->anchor() : nullptr; }
  bool operator==(const RefBase& other) const { return object() == other.object(); }

 private:
  std::shared_ptr<ObjectAnchor> anchor_;
};

template <class T>
class Ref : public RefBase {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* p) : RefBase(p) {}
  T* get() const { return static_cast<T*>(object()); }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return object() != nullptr; }
  operator T*() const { return get(); }
  Ref& operator=(T* p) {
    reset(p);
    return *this;
  }
};

}  // namespace engine
