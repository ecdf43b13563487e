#include "engine/scene/Routine.h"

#include "engine/scene/RoutineScheduler.h"

namespace engine {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
  RoutineTask* task = h.promise().task;
  if (task->stack.size() > 1) {
    // A nested routine ended: drop its frame and go on with the routine that awaited it.
    task->stack.pop_back();
    h.destroy();
    return task->stack.back();
  }
  task->finished = true;
  return std::noop_coroutine();
}

std::coroutine_handle<> Routine::await_suspend(Handle parent) noexcept {
  RoutineTask* task = parent.promise().task;
  Handle child = Release();
  child.promise().task = task;
  task->stack.push_back(child);
  return child;
}

void RoutineWait::await_suspend(Routine::Handle h) { h.promise().task->scheduler->Suspend(h.promise().task, *this); }

}  // namespace engine
