/*
 * Advances one world's tweens once a frame and kills, pauses or counts them by target or id. New
 * tweens go into tweens_, or wait in added_ while LateUpdate is walking the first list. Tweens
 * that are killed or gain a parent leave the list only in the sweep after that walk, so the other
 * methods test both flags themselves.
 */
#include "engine/tween/TweenSystem.h"

#include <algorithm>

#include "engine/scene/Time.h"

namespace engine {

TweenSystem::~TweenSystem() = default;

// The loop in LateUpdate rereads tweens_.size(), so a tween pushed there during the walk would be
// advanced in the same frame.
void TweenSystem::Add(std::shared_ptr<Tween> tween) {
  if (!tween) return;
  (updating_ ? added_ : tweens_).push_back(std::move(tween));
}

void TweenSystem::LateUpdate() {
  const float scaled = Time::deltaTime();
  const float unscaled = Time::unscaledDeltaTime();
  updating_ = true;
  for (size_t i = 0; i < tweens_.size(); ++i) {
    const std::shared_ptr<Tween> t = tweens_[i];  // kept alive through its own callbacks
    if (t->parent_ || t->killed_) continue;
    t->Advance(t->unscaled_ ? unscaled : scaled);
  }
  updating_ = false;
  // Sweeping after the loop keeps its index valid while callbacks kill tweens.
  std::erase_if(tweens_, [](const std::shared_ptr<Tween>& t) { return t->killed_ || t->parent_; });
  for (auto& t : added_) tweens_.push_back(std::move(t));
  added_.clear();
}

void TweenSystem::SceneUnloading() {
  for (auto* list : {&tweens_, &added_})
    for (auto& t : *list)
      if (!t->parent_ && !t->hasTarget_) t->Die(true);
}

template <class F>
int TweenSystem::ForMatching(const void* key, F&& f) {
  // A null key would equal any targetKey_ or id_ that is null.
  if (!key) return 0;
  // Copy: a kill's callbacks may create or kill tweens.
  std::vector<std::shared_ptr<Tween>> all = tweens_;
  all.insert(all.end(), added_.begin(), added_.end());
  int n = 0;
  // The flags are read as the loop reaches each tween, so one killed by an earlier callback is
  // neither touched nor counted.
  for (auto& t : all)
    if (!t->killed_ && !t->parent_ && (t->targetKey_ == key || t->id_ == key)) {
      f(*t);
      ++n;
    }
  return n;
}

int TweenSystem::Kill(const void* targetOrId, bool complete) {
  return ForMatching(targetOrId, [complete](Tween& t) { t.Kill(complete); });
}

int TweenSystem::KillAll(bool complete) {
  std::vector<std::shared_ptr<Tween>> all = tweens_;
  all.insert(all.end(), added_.begin(), added_.end());
  int n = 0;
  for (auto& t : all)
    if (!t->killed_ && !t->parent_) {
      t->Kill(complete);
      ++n;
    }
  return n;
}

int TweenSystem::Pause(const void* targetOrId) {
  return ForMatching(targetOrId, [](Tween& t) { t.Pause(); });
}
int TweenSystem::Play(const void* targetOrId) {
  return ForMatching(targetOrId, [](Tween& t) { t.Play(); });
}

int TweenSystem::Count(const void* targetOrId) const {
  int n = 0;
  for (auto* list : {&tweens_, &added_})
    for (auto& t : *list)
      if (!t->killed_ && !t->parent_ && targetOrId && (t->targetKey_ == targetOrId || t->id_ == targetOrId)) ++n;
  return n;
}

int TweenSystem::activeCount() const {
  int n = 0;
  for (auto* list : {&tweens_, &added_})
    for (auto& t : *list) n += (!t->killed_ && !t->parent_) ? 1 : 0;
  return n;
}

}  // namespace engine
