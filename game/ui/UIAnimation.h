#pragma once
// A stand-in for authored window animations: playing one does nothing yet.

#include <functional>
#include <string>

#include "engine/scene/Script.h"

class UIAnimation : public engine::Script<UIAnimation> {
 public:
  std::function<void(const std::string&)> OnAnimationCompleted;
  void PlayAnimation(const std::string& /*animationName*/) {}
};
