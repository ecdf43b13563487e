#pragma once
// Routines: C++20 coroutines owned by a behaviour and resumed by the world's scheduler.
//
//   engine::Routine Blink() {
//     co_await engine::WaitForSeconds(0.5f);
//     co_await engine::NextFrame{};
//     co_await OtherRoutine();          // runs to its end, then this one goes on
//   }
//   StartCoroutine(Blink());

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

struct RoutineTask;

enum class WaitKind : uint8_t { None, NextFrame, ScaledSeconds, RealSeconds, EndOfFrame, FixedUpdate, Until };

class Routine {
 public:
  struct promise_type {
    RoutineTask* task = nullptr;

    // Frames are recycled: a routine started in play takes the frame of one that ended.
    static void* operator new(std::size_t size);
    static void operator delete(void* frame, std::size_t size) noexcept;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  Handle Release() { return std::exchange(handle_, {}); }
  explicit operator bool() const { return static_cast<bool>(handle_); }

  // Awaiting a routine runs it inside the current one until it ends.
  bool await_ready() const noexcept { return !handle_; }
  std::coroutine_handle<> await_suspend(Handle parent) noexcept;
  void await_resume() const noexcept {}

 private:
  Handle handle_;
};

/// Suspends the current routine with a wait of some kind.
struct RoutineWait {
  WaitKind kind;
  double seconds = 0.0;
  std::function<bool()> predicate;

  bool await_ready() const noexcept { return false; }
  void await_suspend(Routine::Handle h);
  void await_resume() const noexcept {}
};

/// Resumes after the update of the next frame.
struct NextFrame : RoutineWait {
  NextFrame() : RoutineWait{WaitKind::NextFrame} {}
};
/// Resumes once this many seconds of scaled time have passed (never while the time scale is 0).
struct WaitForSeconds : RoutineWait {
  explicit WaitForSeconds(double s) : RoutineWait{WaitKind::ScaledSeconds, s} {}
};
/// Resumes once this many seconds of real time have passed, whatever the time scale.
struct WaitForSecondsRealtime : RoutineWait {
  explicit WaitForSecondsRealtime(double s) : RoutineWait{WaitKind::RealSeconds, s} {}
};
/// Resumes at the end of the current frame, after rendering.
struct WaitForEndOfFrame : RoutineWait {
  WaitForEndOfFrame() : RoutineWait{WaitKind::EndOfFrame} {}
};
/// Resumes after the next fixed step.
struct WaitForFixedUpdate : RoutineWait {
  WaitForFixedUpdate() : RoutineWait{WaitKind::FixedUpdate} {}
};
/// Resumes on the first frame (after update) when the condition holds.
struct WaitUntil : RoutineWait {
  explicit WaitUntil(std::function<bool()> p) : RoutineWait{WaitKind::Until, 0.0, std::move(p)} {}
};
struct WaitWhile : RoutineWait {
  explicit WaitWhile(std::function<bool()> p)
      : RoutineWait{WaitKind::Until, 0.0, [q = std::move(p)] { return !q(); }} {}
};

/// Identifies a started routine; stays harmless after the routine ended.
struct RoutineHandle {
  RoutineTask* task = nullptr;
  uint64_t serial = 0;
  explicit operator bool() const { return task != nullptr; }
};

}  // namespace engine
