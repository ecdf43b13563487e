#pragma once
// The light rays behind the result windows: an endless, even turn.

#include "engine/tween/Tweens.h"

namespace engine {
class Transform;
}

namespace result_windows {

inline constexpr float kLightTurnSeconds = 15.0f;

/// One full turn every 15 s, relative to where the light stands, for as long as it lives.
engine::TweenRef TurnLight(engine::Transform* light);

}  // namespace result_windows
