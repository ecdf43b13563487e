#pragma once
// The first finger on the screen, or the primary mouse button where there is no touch screen.

#include "engine/core/Math.h"
#include "game/player/input/TouchInfo.h"

namespace engine {
class Camera;
}

namespace Korvane {

class TapUtility {
 public:
  /// The last touch position read, in pixels.
  static inline engine::Vector2 TouchPos{0.0f};

  static TouchInfo GetTouchInfo();
  /// Pixels; (0, 0) without a touch.
  static engine::Vector2 GetTouchPosition();
  static engine::Vector2 GetTouchWorldPosition(const engine::Camera* targetCamera);
  static engine::Vector2 GetTouchViewportPosition(const engine::Camera* targetCamera);
  static engine::Vector2 GetDistance(engine::Vector2 basePos, engine::Vector2 currentPos) {
    return currentPos - basePos;
  }
};

}  // namespace Korvane
