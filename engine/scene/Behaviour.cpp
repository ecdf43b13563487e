/*
 * Lets a component be switched on and off and run coroutines and delayed calls through its world's
 * scheduler. Both kinds of task sit in one list, tasks_, told apart by isInvoke, and the stopping
 * methods other than StopCoroutine go through StopTasks.
 */
#include "engine/scene/Behaviour.h"

#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace engine {

// Running tasks are not copied: they belong to the original.
Behaviour::Behaviour(const Behaviour& other) : Component(other), enabled_(other.enabled_) {}

Behaviour::~Behaviour() { StopTasks(true, true); }

void Behaviour::setEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  // Outside a world only the flag changes.
  if (gameObject() && gameObject()->world()) gameObject()->world()->SetEnabled(this, value);
}

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
  if (!routine) return {};
  GameObject* go = gameObject();
  // Tests the object, not enabled_, so a disabled behaviour can still start routines.
  if (!go || !go->world() || !go->activeInHierarchy()) {
    Log::Error("Coroutine couldn't be started because the game object '" + (go ? go->name() : std::string()) +
               "' is inactive!");
    return {};
  }
  return go->world()->scheduler().Start(this, std::move(routine));
}

void Behaviour::StopCoroutine(RoutineHandle& handle) {
  // The serial tells whether the task is still the run this handle was given for; if not, nothing
  // is stopped, but the handle is emptied all the same.
  if (handle.task && handle.task->serial == handle.serial && handle.task->owner == this)
    handle.task->scheduler->Stop(handle.task);
  handle = {};
}

void Behaviour::StopAllCoroutines() { StopTasks(true, false); }

void Behaviour::Invoke(std::string_view methodName, float time) { InvokeRepeating(methodName, time, 0.0f); }

void Behaviour::InvokeRepeating(std::string_view methodName, float time, float repeatRate) {
  GameObject* go = gameObject();
  if (!go || !go->world()) return;
  go->world()->scheduler().Invoke(this, methodName, time, repeatRate);
}

void Behaviour::CancelInvoke() { StopTasks(false, true); }

void Behaviour::CancelInvoke(std::string_view methodName) { StopTasks(false, true, methodName); }

bool Behaviour::IsInvoking() const {
  for (auto* t : tasks_)
    if (t->isInvoke && !t->stopped) return true;
  return false;
}

bool Behaviour::IsInvoking(std::string_view methodName) const {
  for (auto* t : tasks_)
    if (t->isInvoke && !t->stopped && t->method == methodName) return true;
  return false;
}

// Without a method name every delayed call matches; routines ignore the name.
void Behaviour::StopTasks(bool routines, bool invokes, std::string_view methodName) {
  // Stopping edits tasks_, so work on a copy.
  std::vector<RoutineTask*> tasks = tasks_;
  for (auto* t : tasks) {
    bool match = t->isInvoke ? invokes && (methodName.empty() || t->method == methodName) : routines;
    if (match && !t->stopped) t->scheduler->Stop(t);
  }
}

}  // namespace engine
