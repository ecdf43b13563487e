#pragma once
// What a local service answers later: calls queued for a time in unscaled seconds (a paused or
// frozen game still hears from its services), run from the owner's Update.

#include <functional>
#include <vector>

class DelayedSteps {
 public:
  /// Runs `run` once `seconds` of real time have passed.
  void After(double seconds, std::function<void()> run);
  /// Runs the steps that are due, earliest first; steps they queue wait for a later call.
  void RunDue();

 private:
  struct Step {
    double at;
    std::function<void()> run;
  };
  std::vector<Step> steps_;
};
