/*
 * Turns colour and alpha keys into one colour for a given time. SetKeys leaves both lists sorted
 * and non-empty, which Sample needs because it reads front() and back() unchecked. Evaluate
 * samples each list on its own, so their key times need not match.
 */
#include "engine/render/Gradient.h"

#include <algorithm>

#include "engine/core/Math.h"

namespace engine {

Gradient::Gradient(const Color& from, const Color& to) {
  SetKeys({{from, 0.0f}, {to, 1.0f}}, {{from.a, 0.0f}, {to.a, 1.0f}});
}

void Gradient::SetKeys(std::vector<GradientColorKey> c, std::vector<GradientAlphaKey> a) {
  if (c.empty()) c.push_back({Color::white(), 0.0f});
  if (a.empty()) a.push_back({1.0f, 0.0f});
  std::stable_sort(c.begin(), c.end(), [](auto& x, auto& y) { return x.time < y.time; });
  std::stable_sort(a.begin(), a.end(), [](auto& x, auto& y) { return x.time < y.time; });
  colorKeys_ = std::move(c);
  alphaKeys_ = std::move(a);
}

template <class Key, class Get>
static auto Sample(const std::vector<Key>& keys, float t, Get get) {
  if (t <= keys.front().time) return get(keys.front());
  for (size_t i = 1; i < keys.size(); ++i) {
    // The first key at or after t ends the segment: with keys at 0.2 and 0.6, t = 0.3 gives k =
    // 0.25. Two keys at one time make a hard step.
    if (t <= keys[i].time) {
      float span = keys[i].time - keys[i - 1].time;
      float k = span > 0.0f ? (t - keys[i - 1].time) / span : 1.0f;
      auto a = get(keys[i - 1]);
      auto b = get(keys[i]);
      return a + (b - a) * k;
    }
  }
  return get(keys.back());
}

Color Gradient::Evaluate(float t) const {
  t = Mathf::Clamp01(t);
  Vector3 rgb = Sample(colorKeys_, t, [](const GradientColorKey& k) { return Vector3(k.color.r, k.color.g, k.color.b); });
  float alpha = Sample(alphaKeys_, t, [](const GradientAlphaKey& k) { return k.alpha; });
  return {rgb.x, rgb.y, rgb.z, alpha};
}

}  // namespace engine
