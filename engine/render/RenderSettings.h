#pragma once
// Scene-wide look: ambient light and linear fog.

#include "engine/core/Color.h"

namespace engine {

enum class FogMode { Linear = 1 };

class RenderSettings {
 public:
  static inline bool fog = false;
  static inline Color fogColor{0.5f, 0.5f, 0.5f, 1.0f};
  static inline FogMode fogMode = FogMode::Linear;
  static inline float fogStartDistance = 0.0f;
  static inline float fogEndDistance = 300.0f;
  static inline Color ambientLight{0.212f, 0.227f, 0.259f, 1.0f};

  /// Back to the defaults (a fresh scene, a test).
  static void Reset() {
    fog = false;
    fogColor = {0.5f, 0.5f, 0.5f, 1.0f};
    fogMode = FogMode::Linear;
    fogStartDistance = 0.0f;
    fogEndDistance = 300.0f;
    ambientLight = {0.212f, 0.227f, 0.259f, 1.0f};
  }
};

}  // namespace engine
