/*
 * Keeps the state of each coroutine or delayed call in a task, and the queues in which tasks wait.
 * Tasks are pooled and reused, so a queue entry holds both the pointer and the serial read when it
 * was made. Finish raises the serial, which makes older entries stale without a search through the
 * queues.
 */
#pragma once
// Resumes routines and fires delayed calls at their points of the frame.

#include <cstdint>
#include <memory>
#include <queue>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Routine.h"

namespace engine {

class Behaviour;
class RoutineScheduler;

struct RoutineTask {
  RoutineScheduler* scheduler = nullptr;
  Behaviour* owner = nullptr;
  uint64_t serial = 0;
  std::vector<Routine::Handle> stack;  // innermost routine last
  WaitKind wait = WaitKind::None;
  double resumeAt = 0.0;
  // Frame in which the wait began; a frame-stamped drain resumes the task in a later one.
  int queuedFrame = 0;
  std::function<bool()> predicate;
  bool running = false;
  bool stopped = false;
  bool finished = false;
  // Delayed calls.
  bool isInvoke = false;
  std::string method;
  // A rate of 0 or less makes the call fire once.
  double repeatRate = 0.0;
};

class RoutineScheduler {
 public:
  RoutineScheduler() = default;
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;
  ~RoutineScheduler();

  RoutineHandle Start(Behaviour* owner, Routine routine);
  void Stop(RoutineTask* task);
  void Invoke(Behaviour* owner, std::string_view method, double delay, double repeatRate);

  /// After the frame's updates: next-frame, timed and conditional waits, delayed calls.
  void ResumeAfterUpdate();
  void ResumeAfterFixedStep();
  void ResumeEndOfFrame();

  /// Called by a routine's wait to put its task in a queue.
  void Suspend(RoutineTask* task, const RoutineWait& wait);

  // Counts delayed calls as well as routines, from Allocate to Finish.
  size_t liveCount() const { return live_; }

 private:
  struct Timed {
    double at;
    uint64_t order;
    RoutineTask* task;
    uint64_t serial;
    // With std::greater this puts the earliest time on top of the queue, and at equal times the
    // entry queued first.
    bool operator>(const Timed& o) const { return at != o.at ? at > o.at : order > o.order; }
  };
  struct Queued {
    RoutineTask* task;
    uint64_t serial;
  };
  using TimedQueue = std::priority_queue<Timed, std::vector<Timed>, std::greater<Timed>>;

  RoutineTask* Allocate(Behaviour* owner);
  void Run(RoutineTask* task);
  void Finish(RoutineTask* task);
  void Enqueue(RoutineTask* task);
  void Fire(RoutineTask* task);
  void DrainTimed(TimedQueue& queue, double now);
  void DrainList(std::vector<Queued>& list, bool frameStamped);
  static bool Valid(const Queued& q) { return q.task->serial == q.serial && !q.task->stopped; }

  // Held by unique_ptr so that a task's address stays fixed while the vector grows; queues, owners
  // and promises keep plain pointers to it.
  std::vector<std::unique_ptr<RoutineTask>> pool_;
  std::vector<RoutineTask*> free_;
  std::vector<Queued> nextFrame_, endOfFrame_, fixed_, until_;
  std::vector<Queued> scratch_;
  std::vector<Timed> dueScratch_;
  TimedQueue scaled_, real_;
  uint64_t order_ = 0;
  size_t live_ = 0;
};

}  // namespace engine
