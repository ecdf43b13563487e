/*
 * Evaluate clamps the time fraction and picks a closed-form curve for the ease. Bounce and elastic
 * have one helper each, written for a single direction; the other directions come from mirroring
 * it, as 1 - f(1 - t), and from joining two half-size copies at t = 0.5. Nothing is stored between
 * calls, so the result depends on the arguments alone.
 */
#include "engine/tween/Ease.h"

#include <cmath>

namespace engine {
namespace {

constexpr float kPi = 3.14159265358979f;

// Four parabolas of the same steepness, each shifted to its own centre and raised so that
// neighbours meet at 1. The first reaches 7.5625 / 2.75² = 1 at t = 1 / 2.75; the second bottoms
// out at 0.75 and climbs 0.25 back to 1.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1.0f / d) return n * t * t;
  if (t < 2.0f / d) {
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

float InElastic(float t, float amplitude, float period) {
  // The formula still gives a small nonzero value at t = 0, so both ends are returned exactly.
  if (t <= 0.0f || t >= 1.0f) return t <= 0.0f ? 0.0f : 1.0f;
  // asin needs an argument of at most 1, so smaller amplitudes are raised to 1.
  const float a = amplitude < 1.0f ? 1.0f : amplitude;
  // This phase shift makes the sine term equal 1 / a at the end, so the curve arrives at 1. With a
  // = 1 it is a quarter of the period.
  const float s = period / (2 * kPi) * std::asin(1.0f / a);
  t -= 1.0f;
  return -(a * std::pow(2.0f, 10.0f * t) * std::sin((t - s) * (2 * kPi) / period));
}

}  // namespace

float Evaluate(Ease ease, float t, float overshoot) {
  t = t < 0.0f ? 0.0f : (t > 1.0f ? 1.0f : t);
  const float amplitude = 1.0f;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0f - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return -0.5f * (std::cos(kPi * t) - 1.0f);
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2.0f - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: { const float u = t - 1; return u * u * u + 1; }
    case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 + 4 * (t - 1) * (t - 1) * (t - 1);
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: { const float u = t - 1; return 1 - u * u * u * u; }
    case Ease::InOutQuart: { const float u = t - 1; return t < 0.5f ? 8 * t * t * t * t : 1 - 8 * u * u * u * u; }
    case Ease::InQuint: return t * t * t * t * t;
    case Ease::OutQuint: { const float u = t - 1; return 1 + u * u * u * u * u; }
    case Ease::InOutQuint: { const float u = t - 1; return t < 0.5f ? 16 * t * t * t * t * t : 1 + 16 * u * u * u * u * u; }
    // 2^-10 is about 0.001, not 0, so the start is special-cased; OutExpo does the same at its
    // end.
    case Ease::InExpo: return t == 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1));
    case Ease::OutExpo: return t == 1.0f ? 1.0f : 1 - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
      if (t == 0.0f || t == 1.0f) return t;
      return t < 0.5f ? 0.5f * std::pow(2.0f, 20.0f * t - 10) : 1 - 0.5f * std::pow(2.0f, -20.0f * t + 10);
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: { const float u = t - 1; return std::sqrt(1 - u * u); }
    case Ease::InOutCirc:
      return t < 0.5f ? 0.5f * (1 - std::sqrt(1 - 4 * t * t)) : 0.5f * (std::sqrt(1 - (2 * t - 2) * (2 * t - 2)) + 1);
    case Ease::InElastic: return InElastic(t, amplitude, 0.3f);
    case Ease::OutElastic: return 1.0f - InElastic(1.0f - t, amplitude, 0.3f);
    case Ease::InOutElastic:
      return t < 0.5f ? 0.5f * InElastic(2 * t, amplitude, 0.45f) : 1.0f - 0.5f * InElastic(2 - 2 * t, amplitude, 0.45f);
    // With the default overshoot the curve dips to about -0.1 near t = 0.42 before rising to 1.
    case Ease::InBack: return t * t * ((overshoot + 1) * t - overshoot);
    case Ease::OutBack: { const float u = t - 1; return u * u * ((overshoot + 1) * u + overshoot) + 1; }
    case Ease::InOutBack: {
      // Each half spans only half the value range, so the overshoot is enlarged to keep the swing
      // visible: 1.70158 becomes about 2.595, and t = 0.25 gives about -0.1.
      const float s = overshoot * 1.525f;
      if (t < 0.5f) return 0.5f * (4 * t * t * ((s + 1) * 2 * t - s));
      const float u = 2 * t - 2;
      return 0.5f * (u * u * ((s + 1) * u + s) + 2);
    }
    case Ease::InBounce: return 1 - OutBounce(1 - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce: return t < 0.5f ? 0.5f * (1 - OutBounce(1 - 2 * t)) : 0.5f * OutBounce(2 * t - 1) + 0.5f;
  }
  // Reached only by a value outside the enum, which then behaves as Linear, matching the fallback
  // in EaseName.
  return t;
}

const char* EaseName(Ease ease) {
  // Indexed by the enum's value, so the order must follow Ease exactly.
  static const char* names[] = {"Linear",     "InSine",    "OutSine",    "InOutSine",    "InQuad",    "OutQuad",
                                "InOutQuad",  "InCubic",   "OutCubic",   "InOutCubic",   "InQuart",   "OutQuart",
                                "InOutQuart", "InQuint",   "OutQuint",   "InOutQuint",   "InExpo",    "OutExpo",
                                "InOutExpo",  "InCirc",    "OutCirc",    "InOutCirc",    "InElastic", "OutElastic",
                                "InOutElastic", "InBack",  "OutBack",    "InOutBack",    "InBounce",  "OutBounce",
                                "InOutBounce"};
  const int i = static_cast<int>(ease);
  return i >= 0 && i < kEaseCount ? names[i] : "Linear";
}

}  // namespace engine
