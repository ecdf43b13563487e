/*
 * Runs coroutines and delayed calls as pooled tasks. Start runs a routine at once up to its first
 * wait. That wait calls Suspend, which just records what the task waits for; when the resume
 * returns, Run either finishes the task or puts it in the queue for that wait. The Resume methods
 * drain the queues, and what is due goes back through Run or Fire. Ending a task does not remove
 * its queue entries: their serial no longer matches the task's, and the drains skip them.
 */
#include "engine/scene/RoutineScheduler.h"

#include <algorithm>

#include "engine/scene/Behaviour.h"
#include "engine/scene/Time.h"

namespace engine {

// Awaiting a routine moves its frame from the Routine object to the task's stack, so destroying
// the handles here frees each frame just once.
RoutineScheduler::~RoutineScheduler() {
  for (auto& t : pool_) {
    for (auto h : t->stack) h.destroy();
    t->stack.clear();
  }
}

// Reuses a finished task or adds one to the pool. The serial is left as it is: a reset could make
// old queue entries match the new work.
RoutineTask* RoutineScheduler::Allocate(Behaviour* owner) {
  RoutineTask* t;
  if (!free_.empty()) {
    t = free_.back();
    free_.pop_back();
  } else {
    pool_.push_back(std::make_unique<RoutineTask>());
    t = pool_.back().get();
    t->scheduler = this;
  }
  t->owner = owner;
  t->wait = WaitKind::None;
  t->stopped = t->finished = t->running = t->isInvoke = false;
  t->predicate = nullptr;
  t->method.clear();
  t->repeatRate = 0.0;
  owner->tasks_.push_back(t);
  ++live_;
  return t;
}

RoutineHandle RoutineScheduler::Start(Behaviour* owner, Routine routine) {
  RoutineTask* t = Allocate(owner);
  Routine::Handle h = routine.Release();
  h.promise().task = t;
  t->stack.push_back(h);
  // Taken before Run: a routine that ends without waiting raises the serial, so the handle
  // returned for it is already out of date.
  RoutineHandle handle{t, t->serial};
  Run(t);
  return handle;
}

void RoutineScheduler::Invoke(Behaviour* owner, std::string_view method, double delay, double repeatRate) {
  RoutineTask* t = Allocate(owner);
  t->isInvoke = true;
  t->method = std::string(method);
  t->repeatRate = repeatRate;
  t->wait = WaitKind::ScaledSeconds;
  // A negative delay counts as 0, and the frame stamp below still holds the call back until a
  // later frame.
  t->resumeAt = Time::timeAsDouble() + std::max(0.0, delay);
  t->queuedFrame = Time::frameCount();
  Enqueue(t);
}

void RoutineScheduler::Run(RoutineTask* t) {
  t->running = true;
  t->wait = WaitKind::None;
  t->stack.back().resume();
  t->running = false;
  // Stop just sets a flag on a running task, because a coroutine frame must be suspended before it
  // can be destroyed. The flag is acted on here.
  if (t->finished || t->stopped || t->stack.empty()) {
    Finish(t);
    return;
  }
  Enqueue(t);
}

void RoutineScheduler::Suspend(RoutineTask* t, const RoutineWait& wait) {
  t->wait = wait.kind;
  t->queuedFrame = Time::frameCount();
  switch (wait.kind) {
    case WaitKind::ScaledSeconds: t->resumeAt = Time::timeAsDouble() + wait.seconds; break;
    case WaitKind::RealSeconds: t->resumeAt = Time::unscaledTimeAsDouble() + wait.seconds; break;
    case WaitKind::Until: t->predicate = wait.predicate; break;
    default: break;
  }
}

void RoutineScheduler::Enqueue(RoutineTask* t) {
  Queued q{t, t->serial};
  switch (t->wait) {
    // None is left when the routine suspended on an awaitable that did not call Suspend; it shares
    // the next-frame queue.
    case WaitKind::None:
    case WaitKind::NextFrame: nextFrame_.push_back(q); break;
    case WaitKind::EndOfFrame: endOfFrame_.push_back(q); break;
    case WaitKind::FixedUpdate: fixed_.push_back(q); break;
    case WaitKind::Until: until_.push_back(q); break;
    case WaitKind::ScaledSeconds: scaled_.push({t->resumeAt, order_++, t, t->serial}); break;
    case WaitKind::RealSeconds: real_.push({t->resumeAt, order_++, t, t->serial}); break;
  }
}

void RoutineScheduler::Stop(RoutineTask* t) {
  if (t->stopped) return;
  t->stopped = true;
  if (!t->running) Finish(t);  // a running task is finished when it next suspends
}

void RoutineScheduler::Finish(RoutineTask* t) {
  // Frames are destroyed innermost first; locals of a routine may not touch the scheduler.
  std::vector<Routine::Handle> frames;
  frames.swap(t->stack);
  for (auto it = frames.rbegin(); it != frames.rend(); ++it) it->destroy();
  // The task keeps its buffer for the next routine it runs.
  frames.clear();
  if (t->stack.empty()) t->stack.swap(frames);
  if (Behaviour* owner = t->owner) {
    auto& list = owner->tasks_;
    auto pos = std::find(list.begin(), list.end(), t);
    if (pos != list.end()) {
      *pos = list.back();
      list.pop_back();
    }
  }
  t->owner = nullptr;
  t->predicate = nullptr;
  t->stopped = true;
  ++t->serial;  // queue entries that still name this task are now stale
  // Comes after the frames and the owner link are gone, so that Allocate can't hand out a task
  // still being taken apart.
  free_.push_back(t);
  --live_;
}

void RoutineScheduler::Fire(RoutineTask* t) {
  if (!t->isInvoke) {
    Run(t);
    return;
  }
  Behaviour* owner = t->owner;
  uint64_t serial = t->serial;
  t->running = true;
  owner->CallHandler(t->method);
  t->running = false;
  // A changed serial means the task was finished during the call and may already carry other work,
  // so it is left alone.
  if (t->serial != serial) return;
  if (t->stopped || t->repeatRate <= 0.0) {
    Finish(t);
    return;
  }
  // Counted from the due time, not from now, so late frames add no drift: due at 1.0 with a rate
  // of 0.5 and fired at 1.02, the next call is due at 1.5.
  t->resumeAt += t->repeatRate;
  t->queuedFrame = Time::frameCount();
  Enqueue(t);
}

// Takes out all that is due before firing any of it, so a repeat that is again overdue waits for
// the next drain instead of looping here. Entries fire by due time, then by the order they were
// queued.
void RoutineScheduler::DrainTimed(TimedQueue& queue, double now) {
  dueScratch_.clear();
  while (!queue.empty() && queue.top().at <= now) {
    dueScratch_.push_back(queue.top());
    queue.pop();
  }
  // Swap out: a fired entry may queue more timed work.
  std::vector<Timed> due;
  due.swap(dueScratch_);
  for (const Timed& e : due) {
    if (e.task->serial != e.serial || e.task->stopped) continue;
    if (e.task->queuedFrame >= Time::frameCount()) {
      queue.push(e);  // a wait that began this frame ends in a later frame
      continue;
    }
    Fire(e.task);
  }
  due.clear();
  if (dueScratch_.capacity() < due.capacity()) dueScratch_.swap(due);
}

void RoutineScheduler::DrainList(std::vector<Queued>& list, bool frameStamped) {
  scratch_.clear();
  // The list is emptied before anything runs, so a wait begun by a resumed routine lands in it for
  // the next drain, not this one.
  scratch_.swap(list);
  std::vector<Queued> work;
  work.swap(scratch_);
  for (const Queued& q : work) {
    if (!Valid(q)) continue;
    RoutineTask* t = q.task;
    if (frameStamped && t->queuedFrame >= Time::frameCount()) {
      list.push_back(q);
      continue;
    }
    if (t->wait == WaitKind::Until && !(t->predicate && t->predicate())) {
      list.push_back(q);
      continue;
    }
    Run(t);
  }
  work.clear();
  if (scratch_.capacity() < work.capacity()) scratch_.swap(work);
}

// The frame stamp matters across these queues: a routine resumed from the first that then waits 0
// seconds is already due in the second, but is held until the next frame.
void RoutineScheduler::ResumeAfterUpdate() {
  DrainList(nextFrame_, true);
  DrainTimed(scaled_, Time::timeAsDouble());
  DrainTimed(real_, Time::unscaledTimeAsDouble());
  DrainList(until_, true);
}

// Not frame-stamped, so a wait begun earlier in a frame can end at a fixed step of that same
// frame.
void RoutineScheduler::ResumeAfterFixedStep() { DrainList(fixed_, false); }

void RoutineScheduler::ResumeEndOfFrame() { DrainList(endOfFrame_, false); }

}  // namespace engine
