/*
 * A small colour value type with componentwise arithmetic, blending, parsing and packing. The
 * operators do not clamp, so sums and products can leave the [0, 1] range, and ToRGBA32 clamps
 * each component when it packs.
 */
#pragma once

#include <cstdint>

namespace engine {

/// Linear RGBA colour with components in [0, 1].
struct Color {
  float r = 0.0f, g = 0.0f, b = 0.0f, a = 1.0f;

  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

  /// From "#RRGGBB" or "#RRGGBBAA" (the '#' optional); false and unchanged on bad text.
  static bool TryParseHtml(const char* text, Color& out);
  static Color Lerp(const Color& a, const Color& b, float t);
  uint32_t ToRGBA32() const;

  // Compares the floats exactly, so colours that differ only by rounding are unequal.
  bool operator==(const Color&) const = default;
  // Alpha is scaled too: opaque white times 0.5 is also half transparent.
  Color operator*(float k) const { return {r * k, g * k, b * k, a * k}; }
  Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
  Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }

  static constexpr Color white() { return {1, 1, 1, 1}; }
  static constexpr Color black() { return {0, 0, 0, 1}; }
  static constexpr Color clear() { return {0, 0, 0, 0}; }
  static constexpr Color red() { return {1, 0, 0, 1}; }
  static constexpr Color green() { return {0, 1, 0, 1}; }
  static constexpr Color blue() { return {0, 0, 1, 1}; }
  static constexpr Color yellow() { return {1, 0.92f, 0.016f, 1}; }
};

}  // namespace engine
