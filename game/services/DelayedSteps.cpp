/*
 * Holds calls with a due time on the unscaled clock and runs them when the owner polls RunDue.
 */
#include "game/services/DelayedSteps.h"

#include <algorithm>

#include "engine/scene/Time.h"

namespace {
double Now() { return engine::Time::unscaledTimeAsDouble(); }
}  // namespace

void DelayedSteps::After(double seconds, std::function<void()> run) {
  steps_.push_back({Now() + seconds, std::move(run)});
}

void DelayedSteps::RunDue() {
  const double now = Now();
  // Due steps leave the queue before any of them runs, because a step may call After and grow
  // steps_.
  std::vector<Step> due;
  for (auto it = steps_.begin(); it != steps_.end();) {
    if (it->at <= now) {
      due.push_back(std::move(*it));
      it = steps_.erase(it);
    } else {
      ++it;
    }
  }
  std::stable_sort(due.begin(), due.end(), [](const Step& a, const Step& b) { return a.at < b.at; });
  for (auto& s : due) s.run();
}
