#pragma once
// The running scene: its root objects, the frame loop with its lifecycle order, the routine
// scheduler, deferred destruction, scene loading and the platform systems hooked into the frame.
//
// Order of a frame: systems' FrameStart (input), pending Start calls, fixed steps (FixedUpdate,
// systems' FixedStep = physics, fixed-step waits), Start calls, Update, routines and delayed
// calls, LateUpdate, systems' LateUpdate, systems' Render, end-of-frame waits, deferred destruction, scene load.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/scene/RoutineScheduler.h"

namespace engine {

class Component;
class GameObject;
class Object;
class World;

/// A platform layer that takes part in the frame (physics, rendering, input, audio).
class WorldSystem {
 public:
  virtual ~WorldSystem() = default;
  virtual void FrameStart() {}
  virtual void FixedStep(float /*dt*/) {}
  /// After the components' LateUpdate, before rendering (tweens, UI layout).
  virtual void LateUpdate() {}
  virtual void Render() {}
  virtual void FrameEnd() {}
  /// Before a scene load destroys the scene's objects.
  virtual void SceneUnloading() {}
};

class World {
 public:
  /// Builds a scene's objects into the world; false if the scene does not exist.
  using SceneBuilder = std::function<bool(World&, const std::string& sceneName)>;

  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  /// The world that game code works in (the latest one created and still alive).
  static World* Current();
  static World& current();

  // Objects.
  const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
  /// Takes a detached tree in as a root object; it wakes (Awake, OnEnable) at once, or, while a
  /// scene is being built, once the whole scene is there.
  GameObject* AddRoot(std::unique_ptr<GameObject> object);
  /// Takes a detached tree in under a live parent.
  GameObject* AddChild(std::unique_ptr<GameObject> object, GameObject* parent);
  void QueueDestroy(Object* object, float delay);
  void DestroyNow(Object* object);
  void MarkSurviveLoads(GameObject* object);
  template <class T>
  T* FindObjectOfType(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;

  // The frame.
  void Frame(float realDeltaSeconds);
  RoutineScheduler& scheduler() { return scheduler_; }

  // Scenes.
  void SetSceneBuilder(SceneBuilder builder) { sceneBuilder_ = std::move(builder); }
  /// Loads at the end of the current frame; objects marked to survive loads stay.
  void LoadScene(std::string name);
  /// Loads now (start-up, tools, tests).
  bool LoadSceneImmediate(const std::string& name);
  const std::string& activeSceneName() const { return activeScene_; }
  int sceneLoadCount() const { return sceneLoads_; }

  // Systems.
  template <class S>
  S& system() {
    auto it = systems_.find(typeid(S));
    if (it != systems_.end()) return static_cast<S&>(*it->second);
    auto made = std::make_unique<S>(*this);
    S& ref = *made;
    systems_.emplace(typeid(S), std::move(made));
    systemOrder_.push_back(&ref);
    return ref;
  }
  template <class S>
  S* findSystem() const {
    auto it = systems_.find(typeid(S));
    return it == systems_.end() ? nullptr : static_cast<S*>(it->second.get());
  }

  void NotifyApplicationPause(bool paused);
  void NotifyApplicationQuit();

  // Bookkeeping used by game objects and components.
  void ComponentAttached(Component* c);
  void SetActive(GameObject* object, bool value);
  void SetEnabled(Component* c, bool value);
  void Reparent(GameObject* object, GameObject* newParent);
  size_t objectCount() const;

 private:
  void Adopt(GameObject* object);
  void Register(Component* c);
  void Wake(GameObject* object);
  void ActivateTree(GameObject* object);
  void DeactivateTree(GameObject* object);
  void EnableComponent(Component* c);
  void DisableComponent(Component* c);
  void RunStarts();
  void RunDestroys();
  void DestroyTree(GameObject* object);
  void CallOnDestroy(GameObject* object);
  void DestroyComponent(Component* c);
  void Detach(GameObject* object);
  void ForgetComponent(Component* c);
  void CompactUpdateList();
  void UnloadScene();
  /// Systems made by a hook (a component creating its platform layer on first use) join from
  /// the next hook on; walking by index keeps the loop valid meanwhile.
  template <class F>
  void ForEachSystem(F&& f) {
    for (size_t i = 0, n = systemOrder_.size(); i < n; ++i) f(systemOrder_[i]);
  }
  template <class T>
  static void Collect(GameObject* o, bool includeInactive, std::vector<T*>& out, bool firstOnly);

  std::vector<std::unique_ptr<GameObject>> roots_;
  std::vector<Component*> updateList_;
  std::vector<Component*> pendingStart_;
  struct DelayedDestroy {
    RefBase target;
    double at;
  };
  std::vector<RefBase> pendingDestroy_;
  std::vector<DelayedDestroy> delayedDestroy_;
  std::vector<GameObject*> builtRoots_;
  bool building_ = false;
  bool updateListDirty_ = false;
  double fixedAccumulator_ = 0.0;
  RoutineScheduler scheduler_;
  SceneBuilder sceneBuilder_;
  std::string activeScene_;
  std::string pendingScene_;
  bool sceneRequested_ = false;
  int sceneLoads_ = 0;
  std::unordered_map<std::type_index, std::unique_ptr<WorldSystem>> systems_;
  std::vector<WorldSystem*> systemOrder_;
  World* previous_ = nullptr;
};

}  // namespace engine

#include "engine/scene/GameObject.h"

namespace engine {

template <class T>
void World::Collect(GameObject* o, bool includeInactive, std::vector<T*>& out, bool firstOnly) {
  if (!includeInactive && !o->activeInHierarchy()) return;
  for (const auto& c : o->components()) {
    if (auto* t = dynamic_cast<T*>(c.get())) {
      out.push_back(t);
      if (firstOnly) return;
    }
  }
  for (const auto& child : o->children()) {
    Collect(child.get(), includeInactive, out, firstOnly);
    if (firstOnly && !out.empty()) return;
  }
}

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
  std::vector<T*> out;
  for (const auto& r : roots_) {
    if (r->isDestroyQueued()) continue;
    Collect(r.get(), includeInactive, out, true);
    if (!out.empty()) return out.front();
  }
  return nullptr;
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
  std::vector<T*> out;
  for (const auto& r : roots_) Collect(r.get(), includeInactive, out, false);
  return out;
}

}  // namespace engine
