#pragma once
// Behaviours: components that can be switched on and off and own routines and delayed calls.

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Routine.h"

namespace engine {

class Behaviour : public Component {
 public:
  Behaviour() = default;
  Behaviour(const Behaviour& other);
  ~Behaviour() override;

  bool enabled() const { return enabled_; }
  void setEnabled(bool value);
  bool enabledSelf() const override { return enabled_; }

  /// Runs the routine at once up to its first wait. Refused (with an error line) while the
  /// object is inactive. Routines stop when the object is deactivated or destroyed.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(RoutineHandle& handle);
  void StopAllCoroutines();

  /// Calls the named handler of this component after `time` seconds of scaled time; delayed
  /// calls go on while the behaviour is disabled and end when it is destroyed.
  void Invoke(std::string_view methodName, float time);
  void InvokeRepeating(std::string_view methodName, float time, float repeatRate);
  void CancelInvoke();
  void CancelInvoke(std::string_view methodName);
  bool IsInvoking() const;
  bool IsInvoking(std::string_view methodName) const;

 private:
  friend class RoutineScheduler;
  friend class World;
  void StopTasks(bool routines, bool invokes, std::string_view methodName = {});

  bool enabled_ = true;
  std::vector<RoutineTask*> tasks_;
};

}  // namespace engine
