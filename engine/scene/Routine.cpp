#include "engine/scene/Routine.h"

#include "engine/scene/RoutineScheduler.h"

namespace engine {

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kRecycleFrames = false;  // let the sanitizer see every frame's lifetime
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kRecycleFrames = false;
#else
constexpr bool kRecycleFrames = true;
#endif
#else
constexpr bool kRecycleFrames = true;
#endif

// Free frames by size class, linked through their own first bytes. Routines run on the main
// thread only. The lists are never torn down: frames may be released during static destruction.
constexpr std::size_t kGrain = 64;
constexpr std::size_t kClasses = 32;  // frames up to 2 KiB are recycled

struct FreeFrame {
  FreeFrame* next;
};
FreeFrame* freeFrames[kClasses] = {};

std::size_t ClassOf(std::size_t size) { return (size + kGrain - 1) / kGrain; }

}  // namespace

void* Routine::promise_type::operator new(std::size_t size) {
  const std::size_t c = ClassOf(size);
  if (!kRecycleFrames || c == 0 || c > kClasses) return ::operator new(size);
  if (FreeFrame* f = freeFrames[c - 1]) {
    freeFrames[c - 1] = f->next;
    return f;
  }
  return ::operator new(c * kGrain);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept {
  const std::size_t c = ClassOf(size);
  if (!kRecycleFrames || c == 0 || c > kClasses) {
    ::operator delete(frame, size);
    return;
  }
  auto* f = static_cast<FreeFrame*>(frame);
  f->next = freeFrames[c - 1];
  freeFrames[c - 1] = f;
}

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
