#pragma once
// Small math helpers shared by the floor builders and the collectable spawners.

#include <vector>

#include "engine/core/Math.h"

namespace Korvane {

class KorvaneMath {
 public:
  static constexpr float kStandardGravityY = -9.81f;

  /// Angle of a 2D vector in degrees, from +x toward +y.
  static float VecToDeg(const engine::Vector2& vec);
  static float Deg2Rad(float deg);
  /// a to the integer power n (negative n divides).
  static float Pow(float a, int n);
  /// The point at `rate` (0 to 1) of the Bézier curve with these control points (de Casteljau);
  /// zero for an empty list.
  static engine::Vector3 CalcBezierPos(const std::vector<engine::Vector3>& positionList, float rate);
  /// The point of a throw at horizontal distance x along `forward`, launched at speed s and
  /// elevation deg, falling with 0.1 less than the gravity's vertical component gravityY.
  static engine::Vector3 GetParabolaPos(float s, float deg, float x, const engine::Vector3& forward,
                                        float gravityY = kStandardGravityY);
};

}  // namespace Korvane
