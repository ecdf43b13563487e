#pragma once
// What the prop-button hint asks of the guide window: handed to the "UI/UIGuide" object through
// its "SetUpGuide" handler right after it is pushed.

#include <functional>
#include <string>

#include "engine/core/Math.h"

struct PropButtonGuide {
  /// The finger area, in the guide window's local space.
  engine::Vector2 fingerPosition{0.0f};
  bool useMask = false;
  bool pulseArea = true;
  std::string sprite;
  std::string text;
  /// A tap on the finger area.
  std::function<void()> onFingerTap;
};
