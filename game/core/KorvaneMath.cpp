/*
 * Computes angles, integer powers, curve points and throw positions from the arguments alone, with
 * no shared state.
 */
#include "game/core/KorvaneMath.h"

#include <cmath>

namespace Korvane {

float KorvaneMath::VecToDeg(const engine::Vector2& vec) { return std::atan2(vec.y, vec.x) * 57.29578f; }

float KorvaneMath::Deg2Rad(float deg) { return deg * 0.017453292f; }

float KorvaneMath::Pow(float a, int n) {
  float result = 1.0f;
  const bool invert = n < 0;
  long m = invert ? -static_cast<long>(n) : n;
  float base = a;
  // Squares the base once per bit of m: n = 5 (binary 101) multiplies a by a^4 in three rounds.
  // With n = 0 the loop is skipped and the result is 1.
  while (m > 0) {
    if (m & 1) result *= base;
    base *= base;
    m >>= 1;
  }
  return invert ? 1.0f / result : result;
}

engine::Vector3 KorvaneMath::CalcBezierPos(const std::vector<engine::Vector3>& positionList, float rate) {
  if (positionList.empty()) return engine::V3::zero;
  std::vector<engine::Vector3> points = positionList;
  // Each pass blends neighbours and leaves one point fewer: x values 0, 10, 20 at rate 0.5 become
  // 5, 15 and then 10.
  for (size_t n = points.size(); n > 1; --n)
    for (size_t i = 0; i + 1 < n; ++i) points[i] = engine::V3::LerpUnclamped(points[i], points[i + 1], rate);
  return points.front();
}

engine::Vector3 KorvaneMath::GetParabolaPos(float s, float deg, float x, const engine::Vector3& forward, float gravityY) {
  const float rad = Deg2Rad(deg);
  const float g = std::fabs(gravityY) - 0.1f;
  // cos(2r) + 1 equals 2cos²(r), the usual divisor of the throw formula. At 45 degrees, s = 10, x
  // = 5 and g = 9.71 the height is 5 - 2.43 = 2.57.
  const float height = std::tan(rad) * x - g * x * x / (s * s * (std::cos(2.0f * rad) + 1.0f));
  return forward * x + engine::V3::up * height;
}

}  // namespace Korvane
