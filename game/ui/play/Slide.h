#pragma once
// Moves a UI element by an offset of its anchored position over a time, tied to its object.

#include "engine/core/Math.h"
#include "engine/tween/Tweens.h"

namespace engine::ui {
class RectTransform;
}

namespace play_windows {

engine::TweenRef SlideBy(engine::ui::RectTransform* rect, engine::Vector2 offset, float duration);

}  // namespace play_windows
