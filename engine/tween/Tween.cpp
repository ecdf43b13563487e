/*
 * Advance uses up the delay, reads the start values on the first run and hands a new position to
 * Step. Step lets GoTo turn that position into a loop index and a time within the loop, shows them
 * through the virtual Apply, and then runs the callbacks. A Sequence is a tween whose Apply moves
 * a timeline and drives its children through the same Step and GoTo, forwards or backwards.
 * Callbacks may kill the tween that is running, so killed_ is tested again after them.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {
namespace {
// Frame times summed in floats fall a hair short of round durations; within this a time counts
// as reached.
constexpr float kTimeEpsilon = 1e-5f;
}  // namespace

Tween::~Tween() = default;

void Tween::SetLoops(int loops, LoopType type) {
  // Any negative count means endless and is stored as -1; 0 becomes 1.
  loops_ = loops < 0 ? -1 : std::max(loops, 1);
  loopType_ = type;
}

void Tween::SetTarget(const Object* target) {
  target_.reset(target);
  // Kept apart from target_ so that a tween that had no target is not mistaken for one whose
  // target was destroyed.
  hasTarget_ = target != nullptr;
  targetKey_ = target;
}

bool Tween::targetAlive() const { return !hasTarget_ || target_.object() != nullptr; }

float Tween::EasedProgress(float loopTime, int loopIndex) const {
  float t = duration_ > 0.0f ? loopTime / duration_ : 1.0f;
  // Odd loops of a yoyo run from end to start.
  if (loopType_ == LoopType::Yoyo && (loopIndex & 1)) t = 1.0f - t;
  // GoTo counts a loop as done slightly early, so the next loop's time can be a hair below 0.
  t = std::clamp(t, 0.0f, 1.0f);
  if (curve_) {
    // Stretches progress over the curve's own time: with a last key at 2, halfway reads the curve
    // at 1.
    const float last = curve_->length() > 0 ? curve_->keys().back().time : 1.0f;
    return curve_->Evaluate(t * last);
  }
  return Evaluate(ease_, t, overshoot_);
}

void Tween::EnsureStarted() {
  if (started_) return;
  started_ = true;
  Startup();
  if (onStart_) onStart_();
}

void Tween::GoTo(float pos, bool callbacks) {
  const bool endless = loops_ < 0;
  const float d = duration_;
  // The last loop's index still matters: a yoyo of two loops ends on its start value.
  if (d <= 0.0f) {  // nothing to play: straight to the end
    if (complete_) return;
    Apply(0.0f, std::max(loops_, 1) - 1);
    completedLoops_ = std::max(loops_, 1);
    position_ = 0.0f;
    complete_ = true;
    return;
  }
  const float total = endless ? std::numeric_limits<float>::infinity() : d * static_cast<float>(loops_);
  if (!endless && pos >= total - kTimeEpsilon) pos = total;
  pos = std::clamp(pos, 0.0f, total);
  if (complete_ && pos >= total) return;
  if (pos < position_) {  // backwards: a yoyo sequence running its children back
    const int lastLoop = endless ? std::numeric_limits<int>::max() : loops_ - 1;
    // With loops of 1 second, going back to 2.4 gives two completed loops and 0.4 seconds into the
    // third.
    completedLoops_ = std::min(static_cast<int>(std::floor(pos / d)), lastLoop);
    complete_ = false;
    position_ = pos;
    Apply(pos - static_cast<float>(completedLoops_) * d, completedLoops_);
    return;
  }
  // Shows the end of each loop crossed, so a long frame skips none. With 1 second loops, moving
  // from 0 to 2.5 applies the ends of loops 0 and 1, then 0.5 in loop 2.
  for (;;) {
    const float loopEnd = static_cast<float>(completedLoops_ + 1) * d;
    if (pos < loopEnd - kTimeEpsilon) break;
    Apply(d, completedLoops_);
    ++completedLoops_;
    position_ = loopEnd;
    if (!endless && completedLoops_ >= loops_) {
      position_ = total;
      complete_ = true;
      // The last loop's OnStepComplete is left to Step, which calls it after OnUpdate.
      return;
    }
    if (callbacks && onStepComplete_) onStepComplete_();
    if (killed_) return;
  }
  position_ = pos;
  Apply(pos - static_cast<float>(completedLoops_) * d, completedLoops_);
}

void Tween::Step(float pos) {
  // Taken before the move, so the completion callbacks run only for the move that completes the
  // tween.
  const bool wasComplete = complete_;
  GoTo(pos, true);
  if (killed_) return;
  if (onUpdate_) onUpdate_();
  if (complete_ && !wasComplete) {
    if (!killed_ && onStepComplete_) onStepComplete_();
    if (!killed_ && onComplete_) onComplete_();
  }
}

void Tween::Advance(float dt) {
  if (killed_ || !playing_ || complete_) return;
  if (!TargetsAlive()) {
    Die(true);
    return;
  }
  if (delayElapsed_ < delay_) {
    delayElapsed_ += dt;
    if (delayElapsed_ < delay_ - kTimeEpsilon) return;
    // Time beyond the delay goes into the tween: a delay of 0.5 with 0.4 elapsed and a 0.2 frame
    // leaves 0.1 to play.
    dt = delayElapsed_ - delay_;
    delayElapsed_ = delay_;
  }
  EnsureStarted();
  if (killed_) return;
  Step(position_ + dt);
  // Nested tweens are kept, since their sequence may play them again.
  if (!killed_ && complete_ && autoKill_ && !parent_) Die(false);
}

void Tween::RewindAll() {
  // Before the first run no start value has been read, so there is nothing to put back. started_
  // stays set, so a replay keeps the start values and does not call OnStart again.
  if (started_) Rewind();
  position_ = 0.0f;
  completedLoops_ = 0;
  complete_ = false;
  delayElapsed_ = 0.0f;
}

void Tween::Restart() {
  // A nested tween's position belongs to its sequence, so the call is ignored; Complete does the
  // same.
  if (killed_ || parent_) return;
  RewindAll();
  playing_ = true;
}

void Tween::Complete() {
  if (killed_ || parent_) return;
  if (!TargetsAlive()) {
    Die(true);
    return;
  }
  if (complete_) return;
  delayElapsed_ = delay_;
  EnsureStarted();
  if (killed_) return;
  if (loops_ < 0) {
    // Endless: finish the loop under way and stop there.
    Apply(duration_, completedLoops_);
    position_ = static_cast<float>(completedLoops_ + 1) * duration_;
    ++completedLoops_;
    complete_ = true;
    if (onUpdate_) onUpdate_();
    if (!killed_ && onStepComplete_) onStepComplete_();
    if (!killed_ && onComplete_) onComplete_();
  } else {
    Step(passDuration());
  }
  if (!killed_ && autoKill_) Die(false);
}

void Tween::Kill(bool complete) {
  if (killed_) return;
  if (complete) Complete();
  // Complete may already have killed the tween through auto-kill or a callback.
  if (!killed_) Die(false);
}

void Tween::Die(bool quietly) {
  if (killed_) return;
  // Set before onKill_ runs, so a Kill from inside that callback returns at once.
  killed_ = true;
  playing_ = false;
  if (!quietly && onKill_) onKill_();
}

// --- Sequence ---

void Sequence::Adopt(const std::shared_ptr<Tween>& t) {
  t->parent_ = this;
  t->playing_ = true;
  if (t->loops_ < 0) t->loops_ = 1;  // an endless child would never let the timeline end
}

void Sequence::Place(float at, const std::shared_ptr<Tween>& t) {
  if (!t || t.get() == this || t->parent_ || t->killed_) return;
  Adopt(t);
  // The delay becomes part of the item's start and is then cleared, so it is not waited for twice:
  // placed at 2 with a delay of 0.5, the tween starts at 2.5.
  const float start = std::max(at, 0.0f) + t->delay_;
  t->delay_ = 0.0f;
  t->delayElapsed_ = 0.0f;
  // Items stay sorted by start, later insertions after earlier ones at the same time.
  auto pos = std::upper_bound(items_.begin(), items_.end(), start,
                              [](float s, const Item& item) { return s < item.start; });
  items_.insert(pos, Item{start, t, nullptr, false});
  // The slot without the delay, so a joined tween lines up with the slot and adds only its own
  // delay.
  lastStart_ = std::max(at, 0.0f);
  duration_ = std::max(duration_, start + t->passDuration());
}

void Sequence::Append(const std::shared_ptr<Tween>& t) { Place(duration_, t); }
void Sequence::Join(const std::shared_ptr<Tween>& t) { Place(lastStart_, t); }
void Sequence::Insert(float at, const std::shared_ptr<Tween>& t) { Place(at, t); }

void Sequence::Prepend(const std::shared_ptr<Tween>& t) {
  if (!t || t.get() == this || t->parent_ || t->killed_) return;
  // Room for the delay and all loops. A delay of 0.5 and a 1 second pass move an item from 0 to
  // 1.5, just where the new tween ends.
  const float shift = t->delay_ + t->passDuration();
  for (auto& item : items_) item.start += shift;
  duration_ += shift;
  Place(0.0f, t);
  lastStart_ = 0.0f;
}

// No item is stored; the longer timeline alone pushes the next Append later.
void Sequence::AppendInterval(float seconds) { duration_ += std::max(seconds, 0.0f); }

void Sequence::AppendCallback(Callback c) { InsertCallback(duration_, std::move(c)); }

void Sequence::InsertCallback(float at, Callback c) {
  at = std::max(at, 0.0f);
  auto pos = std::upper_bound(items_.begin(), items_.end(), at, [](float s, const Item& item) { return s < item.start; });
  items_.insert(pos, Item{at, nullptr, std::make_shared<const Callback>(std::move(c)), false});
  duration_ = std::max(duration_, at);
}

bool Sequence::TargetsAlive() const {
  for (const auto& item : items_)
    if (item.tween && !item.tween->killed_ && !item.tween->TargetsAlive()) return false;
  return targetAlive();
}

void Sequence::Rewind() {
  // Last to first, so where several children drive the same value, the earliest one's start value
  // is written last and stays.
  for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
    it->passed = false;
    if (it->tween && !it->tween->killed_) it->tween->RewindAll();
  }
  time_ = -1.0f;
  loop_ = 0;
}

void Sequence::Apply(float loopTime, int loopIndex) {
  if (loopIndex != loop_) {
    // A new pass of the timeline: Restart and Incremental begin it again from the top.
    if (loopType() != LoopType::Yoyo) {
      Rewind();
    }
    loop_ = loopIndex;
  }
  const bool backwards = loopType() == LoopType::Yoyo && (loopIndex & 1);
  // In a backward loop of a 3 second timeline, 1 second in shows time 2. The children are not
  // rewound first, as they must run back from their ends.
  MoveTo(backwards ? duration_ - loopTime : loopTime);
}

void Sequence::MoveTo(float t) {
  const float prev = time_;
  time_ = t;
  // A callback may add items, so items are copied and reached by index.
  if (t >= prev) {
    for (size_t i = 0; i < items_.size(); ++i) {
      const Item item = items_[i];
      if (item.callback) {
        if (!items_[i].passed && item.start <= t + kTimeEpsilon) {
          // Set before the call: if the callback inserts an earlier item, this one moves to the
          // next index and is met again, and the flag stops a second call.
          items_[i].passed = true;
          (*item.callback)();
        }
      } else if (!item.tween->killed_ && t >= item.start - kTimeEpsilon) {
        Tween& c = *item.tween;
        // A child the frame jumped over is clamped to its full length, so it still lands on its
        // end state.
        const float local = std::clamp(t - item.start, 0.0f, c.passDuration());
        // Finished children are left alone, so their OnUpdate stops and they don't overwrite later
        // tweens of the same value.
        if (c.complete_ && local >= c.passDuration()) continue;
        c.EnsureStarted();
        if (!c.killed_) c.Step(local);
      }
      if (killed_) return;
    }
  } else {
    // Later items are undone first, so an earlier child has the last word on a shared value.
    for (size_t i = items_.size(); i-- > 0;) {
      const Item item = items_[i];
      if (item.callback) {
        if (items_[i].passed && item.start > t + kTimeEpsilon) {
          // Cleared so that the callback runs again on the next forward pass.
          items_[i].passed = false;
          (*item.callback)();
        }
      } else if (!item.tween->killed_ && item.tween->started_ && prev >= item.start) {
        Tween& c = *item.tween;
        // Running back reports no loop or completion callbacks, only OnUpdate.
        c.GoTo(std::clamp(t - item.start, 0.0f, c.passDuration()), false);
        if (c.onUpdate_) c.onUpdate_();
      }
      if (killed_) return;
    }
  }
}

}  // namespace engine
