#pragma once
// A scene component with one instance per scene, made on an object named after its type when the
// scene has none. A second copy removes only itself, not its object.

#include <string>

#include "engine/core/Log.h"
#include "engine/scene/Script.h"
#include "engine/scene/World.h"

namespace Korvane {

template <class T>
class SceneSingleton : public engine::Script<T, engine::Behaviour> {
  using Base = engine::Script<T, engine::Behaviour>;

 public:
  static T* Instance() {
    if (T* held = instance_.get()) return held;
    const std::string& name = Base::StaticTypeName();
    T* found = engine::World::current().FindObjectOfType<T>();
    if (!found) {
      engine::Log::Info("Create singleton object: " + name);
      engine::GameObject::Create(name)->template AddComponent<T>();
    } else if (!instance_) {
      instance_ = found;
    }
    if (!instance_) {
      engine::Log::Warning("Can't find singleton object: " + name);
      engine::Log::Error("Can't create singleton object: " + name);
      return nullptr;
    }
    return instance_.get();
  }

  void Awake() override { CheckInstance(); }

  /// Becomes the instance if there is none; a second copy destroys itself (the component only).
  bool CheckInstance() {
    T* self = static_cast<T*>(this);
    if (!instance_) {
      instance_ = self;
      return true;
    }
    if (instance_.get() != self) {
      engine::Object::Destroy(this);
      return false;
    }
    return true;
  }

  /// Keeps this object through scene loads.
  void DontDestroy() { engine::Object::DontDestroyOnLoad(this->gameObject()); }

 protected:
  /// Re-parents this object under a layout node; defined with GameStructure.
  template <class TypeEnum>
  void SetParent(TypeEnum type);

 private:
  static inline engine::Ref<T> instance_;
};

}  // namespace Korvane
