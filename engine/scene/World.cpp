/*
 * Keeps the object tree alive and drives it frame by frame. Objects enter through AddRoot or
 * AddChild, which register the components that want frame callbacks and then wake the tree;
 * ActivateTree and DeactivateTree carry Awake, OnEnable and OnDisable down it. Frame advances
 * Time, walks the shared updateList_ by index, then runs queued destruction, compaction and a
 * requested scene load. Because callbacks may add or destroy components during a walk, a removed
 * one leaves a null entry that CompactUpdateList closes later.
 */
#include "engine/scene/World.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/scene/Behaviour.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {
World* g_current = nullptr;
}

// Worlds nest: the newest becomes current, and the destructor puts the earlier one back if this
// one is still current.
World::World() : previous_(g_current) { g_current = this; }

World::~World() {
  // Objects go before the systems they may talk to while being destroyed.
  while (!roots_.empty()) {
    GameObject* last = roots_.back().get();
    DestroyTree(last);
  }
  systemOrder_.clear();
  systems_.clear();
  if (g_current == this) g_current = previous_;
}

World* World::Current() { return g_current; }

// Unlike Current, this does not return null. The fallback's constructor makes it the current
// world, and it is never deleted.
World& World::current() {
  if (!g_current) {
    // Game code may run before anyone made a world (tools, tests); give it one for the process.
    static World* fallback = new World();
    return *fallback;
  }
  return *g_current;
}

// ---- Objects ------------------------------------------------------------------------------

void World::Adopt(GameObject* o) {
  o->world_ = this;
  for (const auto& c : o->components_) Register(c.get());
  for (const auto& child : o->children_) {
    child->parent_ = o;
    Adopt(child.get());
  }
}

void World::Register(Component* c) {
  // Only components with a per-frame callback take a slot; updateSlot_ lets ForgetComponent find
  // the entry without a search.
  if (c->callbackBits_ & (kCallUpdate | kCallFixedUpdate | kCallLateUpdate)) {
    c->updateSlot_ = static_cast<int>(updateList_.size());
    updateList_.push_back(c);
  }
}

GameObject* World::AddRoot(std::unique_ptr<GameObject> object) {
  GameObject* o = object.get();
  o->parent_ = nullptr;
  roots_.push_back(std::move(object));
  Adopt(o);
  if (building_)
    builtRoots_.push_back(o);
  else
    Wake(o);
  return o;
}

GameObject* World::AddChild(std::unique_ptr<GameObject> object, GameObject* parent) {
  if (!parent || parent->world_ != this) return AddRoot(std::move(object));
  GameObject* o = object.get();
  o->parent_ = parent;
  parent->children_.push_back(std::move(object));
  Adopt(o);
  o->transform_->Invalidate();
  // A root of a scene still being built is not active yet, so Wake does nothing under it and the
  // child wakes with that root.
  Wake(o);
  return o;
}

void World::Wake(GameObject* o) {
  bool parentActive = o->parent_ ? o->parent_->activeInHierarchy_ : true;
  if (o->activeSelf_ && parentActive && !o->activeInHierarchy_) ActivateTree(o);
}

void World::ComponentAttached(Component* c) {
  Register(c);
  GameObject* o = c->gameObject_;
  if (o->activeInHierarchy_) {
    // Set before the call so that a nested activation can't run Awake twice.
    c->awakened_ = true;
    c->Awake();
    if (o->activeInHierarchy_ && c->enabledSelf() && !c->enabledState_) EnableComponent(c);
  }
}

// Each component gets Awake and OnEnable before the next one's turn, and an object's own
// components come before its children. The loops use indexes because callbacks may grow the
// vectors.
void World::ActivateTree(GameObject* o) {
  o->activeInHierarchy_ = true;
  // Callbacks may add components or deactivate the object; re-check at every step.
  for (size_t i = 0; i < o->components_.size(); ++i) {
    if (!o->activeInHierarchy_) return;
    Component* c = o->components_[i].get();
    if (c->destroyQueued_ && c->awakened_) continue;
    if (!c->awakened_) {
      c->awakened_ = true;
      c->Awake();
    }
    if (o->activeInHierarchy_ && c->enabledSelf() && !c->enabledState_) EnableComponent(c);
  }
  for (size_t i = 0; i < o->children_.size(); ++i) {
    if (!o->activeInHierarchy_) return;
    GameObject* child = o->children_[i].get();
    if (child->activeSelf_ && !child->activeInHierarchy_) ActivateTree(child);
  }
}

// The flag drops first, so callbacks see the object as inactive. Children keep activeSelf_, so a
// later activation brings back just those that were on.
void World::DeactivateTree(GameObject* o) {
  o->activeInHierarchy_ = false;
  for (size_t i = 0; i < o->components_.size(); ++i) {
    Component* c = o->components_[i].get();
    if (c->enabledState_) DisableComponent(c);
    if (auto* b = dynamic_cast<Behaviour*>(c)) b->StopTasks(true, false);
  }
  for (size_t i = 0; i < o->children_.size(); ++i) {
    GameObject* child = o->children_[i].get();
    if (child->activeInHierarchy_) DeactivateTree(child);
  }
}

void World::EnableComponent(Component* c) {
  c->enabledState_ = true;
  c->OnEnable();
  // Start runs later, from RunStarts, and once per component. One without a Start callback counts
  // as started at once, since the frame loops skip anything not started.
  if (!c->started_) {
    if (!(c->callbackBits_ & kCallStart)) {
      c->started_ = true;
    } else if (!c->startQueued_) {
      c->startQueued_ = true;
      pendingStart_.push_back(c);
    }
  }
}

void World::DisableComponent(Component* c) {
  c->enabledState_ = false;
  c->OnDisable();
}

void World::SetActive(GameObject* o, bool value) {
  // Stored even under an inactive parent, where no callback runs now; ActivateTree reads it when
  // the parent comes on.
  o->activeSelf_ = value;
  bool parentActive = o->parent_ ? o->parent_->activeInHierarchy_ : true;
  bool now = value && parentActive;
  if (now && !o->activeInHierarchy_)
    ActivateTree(o);
  else if (!now && o->activeInHierarchy_)
    DeactivateTree(o);
}

void World::SetEnabled(Component* c, bool value) {
  GameObject* o = c->gameObject_;
  if (!o || !o->activeInHierarchy_) return;
  if (value && !c->enabledState_) {
    // Reached when an earlier component's callback enables this one before ActivateTree gets to
    // it; awakened_ then prevents a second Awake.
    if (!c->awakened_) {
      c->awakened_ = true;
      c->Awake();
    }
    EnableComponent(c);
  } else if (!value && c->enabledState_) {
    DisableComponent(c);
  }
}

// Unlinks o from its owner's list without deleting it or clearing parent_; the caller must take
// over the raw pointer.
void World::Detach(GameObject* o) {
  auto& from = o->parent_ ? o->parent_->children_ : roots_;
  auto it = std::find_if(from.begin(), from.end(), [&](const auto& p) { return p.get() == o; });
  if (it == from.end()) return;
  it->release();  // ownership moves to the caller
  from.erase(it);
}

void World::Reparent(GameObject* o, GameObject* newParent) {
  if (newParent && newParent->world_ != this) return;
  Detach(o);
  std::unique_ptr<GameObject> owned(o);
  o->parent_ = newParent;
  if (newParent)
    newParent->children_.push_back(std::move(owned));
  else
    roots_.push_back(std::move(owned));
  bool now = o->activeSelf_ && (newParent ? newParent->activeInHierarchy_ : true);
  if (now && !o->activeInHierarchy_)
    ActivateTree(o);
  else if (!now && o->activeInHierarchy_)
    DeactivateTree(o);
}

// UnloadScene tests the flag on roots alone, so it goes on the topmost ancestor and the whole tree
// stays.
void World::MarkSurviveLoads(GameObject* o) {
  while (o->parent_) o = o->parent_;
  o->surviveLoads_ = true;
}

size_t World::objectCount() const {
  size_t n = 0;
  std::function<void(const GameObject*)> count = [&](const GameObject* o) {
    ++n;
    for (const auto& c : o->children_) count(c.get());
  };
  for (const auto& r : roots_) count(r.get());
  return n;
}

// ---- Destruction --------------------------------------------------------------------------

void World::QueueDestroy(Object* object, float delay) {
  if (!object) return;
  if (dynamic_cast<Transform*>(object)) {
    Log::Error("Can't destroy Transform component of '" + static_cast<Transform*>(object)->name() +
               "'. If you want to destroy the game object, please call 'Destroy' on the game object instead.");
    return;
  }
  if (delay > 0.0f) {
    // destroyQueued_ stays unset until the delay runs out. With a delay of 2 at time 10,
    // RunDestroys queues the object in the first frame whose time reaches 12.
    delayedDestroy_.push_back({RefBase(object), Time::timeAsDouble() + delay});
    return;
  }
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    if (go->destroyQueued_) return;
    go->destroyQueued_ = true;
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    if (c->destroyQueued_) return;
    c->destroyQueued_ = true;
  }
  pendingDestroy_.emplace_back(object);
}

void World::DestroyNow(Object* object) {
  if (auto* go = dynamic_cast<GameObject*>(object))
    DestroyTree(go);
  else if (auto* c = dynamic_cast<Component*>(object))
    DestroyComponent(c);
}

void World::RunDestroys() {
  double now = Time::timeAsDouble();
  for (size_t i = 0; i < delayedDestroy_.size();) {
    if (delayedDestroy_[i].at <= now) {
      if (Object* o = delayedDestroy_[i].target.object()) QueueDestroy(o, 0.0f);
      // The last entry fills the gap and i stays put, so that entry is tested next: when a is due
      // in [a, b, c], the list becomes [c, b].
      delayedDestroy_[i] = std::move(delayedDestroy_.back());
      delayedDestroy_.pop_back();
    } else {
      ++i;
    }
  }
  // OnDestroy may destroy more; keep going until nothing is left.
  while (!pendingDestroy_.empty()) {
    std::vector<RefBase> batch;
    // Swapping leaves pendingDestroy_ empty for requests made by OnDestroy, while the batch being
    // walked stays unchanged.
    batch.swap(pendingDestroy_);
    for (auto& ref : batch)
      if (Object* o = ref.object()) DestroyNow(o);
  }
}

// Runs while the whole tree still exists, so OnDestroy can reach the other components and the
// children. Components that never woke get no OnDestroy.
void World::CallOnDestroy(GameObject* o) {
  for (size_t i = 0; i < o->components_.size(); ++i) {
    Component* c = o->components_[i].get();
    if (c->awakened_) {
      c->awakened_ = false;
      c->OnDestroy();
    }
    ForgetComponent(c);
  }
  for (size_t i = 0; i < o->children_.size(); ++i) CallOnDestroy(o->children_[i].get());
}

// The order matters: OnDisable, OnDestroy, unlinking, deletion. Detach makes the owning pointer
// let go; otherwise the object would be freed twice.
void World::DestroyTree(GameObject* o) {
  if (o->activeInHierarchy_) DeactivateTree(o);
  CallOnDestroy(o);
  Detach(o);
  delete o;
}

void World::DestroyComponent(Component* c) {
  GameObject* o = c->gameObject_;
  if (!o || c == o->transform_) return;
  if (c->enabledState_) DisableComponent(c);
  if (c->awakened_) {
    c->awakened_ = false;
    c->OnDestroy();
  }
  ForgetComponent(c);
  auto& list = o->components_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == c; });
  if (it != list.end()) list.erase(it);
}

// Clears the world's raw pointers to c before its memory goes. Entries become null instead of
// being erased, so a loop in progress keeps its indexes.
void World::ForgetComponent(Component* c) {
  if (c->updateSlot_ >= 0) {
    updateList_[c->updateSlot_] = nullptr;
    c->updateSlot_ = -1;
    updateListDirty_ = true;
  }
  if (c->startQueued_) {
    auto it = std::find(pendingStart_.begin(), pendingStart_.end(), c);
    if (it != pendingStart_.end()) *it = nullptr;
    c->startQueued_ = false;
  }
  if (auto* b = dynamic_cast<Behaviour*>(c)) b->StopTasks(true, true);
}

// Closes the gaps and keeps the order: [A, null, B] becomes [A, B], and B's updateSlot_ goes from
// 2 to 1.
void World::CompactUpdateList() {
  if (!updateListDirty_) return;
  size_t w = 0;
  for (size_t r = 0; r < updateList_.size(); ++r) {
    Component* c = updateList_[r];
    if (!c) continue;
    c->updateSlot_ = static_cast<int>(w);
    updateList_[w++] = c;
  }
  updateList_.resize(w);
  updateListDirty_ = false;
}

// ---- The frame ----------------------------------------------------------------------------

void World::RunStarts() {
  // The size is read anew each turn, so a component enabled by another's Start is started in this
  // same pass.
  for (size_t i = 0; i < pendingStart_.size(); ++i) {
    Component* c = pendingStart_[i];
    if (!c) continue;
    c->startQueued_ = false;
    if (!c->enabledState_ || c->started_) continue;  // a disabled one starts when enabled again
    c->started_ = true;
    c->Start();
  }
  pendingStart_.clear();
}

void World::Frame(float realDeltaSeconds) {
  float real = std::max(0.0f, realDeltaSeconds);
  ++Time::frameCount_;
  Time::unscaledDeltaTime_ = real;
  Time::unscaledTime_ += real;
  // Only scaled time is capped. With a cap of 0.1 and a timeScale_ of 2, a 0.5 s frame adds 0.2 to
  // time_ but 0.5 to unscaledTime_.
  Time::deltaTime_ = std::min(real, Time::maximumDeltaTime_) * Time::timeScale_;
  Time::time_ += Time::deltaTime_;

  ForEachSystem([&](WorldSystem* s) { s->FrameStart(); });
  RunStarts();

  const double step = Time::fixedDeltaTime_;
  // Catches up in whole steps: with step 0.02, fixedTime_ 1.00 and time_ 1.05, it runs 1.02 and
  // 1.04 and leaves 0.01 for later. The 1e-9 absorbs rounding. The step must be positive for the
  // loop to end.
  while (Time::fixedTime_ + step <= Time::time_ + 1e-9) {
    Time::inFixedStep_ = true;
    Time::fixedTime_ += step;
    // Taken before the loop, so components added during this pass wait for the next one.
    size_t n = updateList_.size();
    for (size_t i = 0; i < n; ++i) {
      Component* c = updateList_[i];
      if (c && c->enabledState_ && c->started_ && (c->callbackBits_ & kCallFixedUpdate)) c->FixedUpdate();
    }
    ForEachSystem([&](WorldSystem* s) { s->FixedStep(static_cast<float>(step)); });
    scheduler_.ResumeAfterFixedStep();
    Time::inFixedStep_ = false;
    RunStarts();
  }

  RunStarts();
  size_t n = updateList_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = updateList_[i];
    if (c && c->enabledState_ && c->started_ && (c->callbackBits_ & kCallUpdate)) c->Update();
  }
  scheduler_.ResumeAfterUpdate();
  n = updateList_.size();
  for (size_t i = 0; i < n; ++i) {
    Component* c = updateList_[i];
    if (c && c->enabledState_ && c->started_ && (c->callbackBits_ & kCallLateUpdate)) c->LateUpdate();
  }
  ForEachSystem([&](WorldSystem* s) { s->LateUpdate(); });
  ForEachSystem([&](WorldSystem* s) { s->Render(); });
  scheduler_.ResumeEndOfFrame();
  ForEachSystem([&](WorldSystem* s) { s->FrameEnd(); });
  RunDestroys();
  // Comes after the frame's last walk of the list, so moving entries can't make a loop skip or
  // repeat a component.
  CompactUpdateList();

  if (sceneRequested_) {
    // Cleared first, so a LoadScene call made while the new scene wakes is kept for the next
    // frame.
    sceneRequested_ = false;
    LoadSceneImmediate(pendingScene_);
  }
}

void World::NotifyApplicationPause(bool paused) {
  for (size_t i = 0; i < roots_.size(); ++i) {
    std::vector<Component*> all;
    roots_[i]->GetComponentsInChildren<Component>(all, false);
    for (auto* c : all) c->OnApplicationPause(paused);
  }
}

void World::NotifyApplicationQuit() {
  std::vector<Component*> all;
  for (const auto& r : roots_) r->GetComponentsInChildren<Component>(all, false);
  for (auto* c : all) c->OnApplicationQuit();
}

// ---- Scenes -------------------------------------------------------------------------------

void World::LoadScene(std::string name) {
  pendingScene_ = std::move(name);
  sceneRequested_ = true;
}

void World::UnloadScene() {
  ForEachSystem([&](WorldSystem* s) { s->SceneUnloading(); });
  // Copied first because DestroyTree removes entries from roots_.
  std::vector<GameObject*> doomed;
  for (const auto& r : roots_)
    if (!r->surviveLoads_) doomed.push_back(r.get());
  for (auto* o : doomed) DestroyTree(o);
  pendingDestroy_.clear();
  CompactUpdateList();
}

bool World::LoadSceneImmediate(const std::string& name) {
  if (!sceneBuilder_) {
    Log::Error("Scene '" + name + "' couldn't be loaded: no scene source is set");
    return false;
  }
  UnloadScene();
  activeScene_ = name;
  ++sceneLoads_;
  building_ = true;
  builtRoots_.clear();
  // By now the old scene is unloaded and the name and count have changed, so a false result does
  // not bring it back; roots built before the failure are still woken.
  bool ok = sceneBuilder_(*this, name);
  building_ = false;
  // Wake the scene only once all of it exists, so lookups in Awake see every object.
  std::vector<GameObject*> built;
  built.swap(builtRoots_);
  for (auto* o : built) Wake(o);
  if (!ok) Log::Error("Scene '" + name + "' couldn't be loaded");
  return ok;
}

}  // namespace engine
