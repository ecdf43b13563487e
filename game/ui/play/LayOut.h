#pragma once
// Lays out the canvas of a UI element for the current screen. A run without a screen
// lays the windows out only when something draws or taps them, so a window that reads another's
// positions lays them out first.

namespace engine {
class Transform;
}

namespace play_windows {

void LayOutDownTo(engine::Transform* element);

}  // namespace play_windows
