#pragma once
// Base of the observers: three notifications that do nothing unless overridden.
//   class ScoreObserver : public engine::Script<ScoreObserver, Korvane::Observer> { ... };

#include <any>

#include "engine/scene/Behaviour.h"

namespace Korvane {

class Observer : public engine::Behaviour {
 public:
  virtual void Notify() {}
  virtual void Notify(const std::any& /*param*/) {}
  virtual void Notify(const std::any& /*param1*/, const std::any& /*param2*/) {}
};

}  // namespace Korvane
