/*
 * One global state feeds every draw, so each result depends on all draws since seeding, and an
 * extra call shifts everything after it. Saving the state and setting it again replays the same
 * values.
 */
#include "engine/core/Random.h"

namespace engine {
namespace {
Random::State g_state{123456789u, 362436069u, 521288629u, 88675123u};
}

void Random::InitState(uint32_t seed) {
  // Spread the seed over the four words the way a Mersenne-style initialiser does.
  g_state.x = seed;
  g_state.y = g_state.x * 1812433253u + 1u;
  g_state.z = g_state.y * 1812433253u + 1u;
  g_state.w = g_state.z * 1812433253u + 1u;
  // From an all-zero state Next would return zero forever.
  if ((g_state.x | g_state.y | g_state.z | g_state.w) == 0) g_state.w = 1;
}

uint32_t Random::Next() {
  uint32_t t = g_state.x ^ (g_state.x << 11);
  g_state.x = g_state.y;
  g_state.y = g_state.z;
  g_state.z = g_state.w;
  g_state.w = g_state.w ^ (g_state.w >> 19) ^ t ^ (t >> 8);
  return g_state.w;
}

int Random::Range(int min, int max) {
  if (max <= min) return min;
  // The span is taken in 64 bits because max - min can overflow an int. Range(-2, 3) has span 5,
  // so the remainder 0 to 4 gives -2 to 2.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max) - min);
  return static_cast<int>(min + static_cast<int64_t>(Next() % span));
}

// A float holds 23 bits exactly, and dividing by the largest such value makes 1 reachable.
float Random::value() { return static_cast<float>(Next() & 0x7FFFFFu) / static_cast<float>(0x7FFFFFu); }

float Random::Range(float min, float max) { return min + (max - min) * value(); }

Vector3 Random::insideUnitSphere() {
  for (;;) {
    Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    // Points outside the sphere are redrawn, which keeps the spread even but makes the number of
    // draws vary.
    if (V3::SqrMagnitude(p) <= 1.0f) return p;
  }
}

Vector2 Random::insideUnitCircle() {
  for (;;) {
    Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (glm::dot(p, p) <= 1.0f) return p;
  }
}

Vector3 Random::onUnitSphere() {
  for (;;) {
    Vector3 p = insideUnitSphere();
    float sq = V3::SqrMagnitude(p);
    // Points very near the center are redrawn, since dividing by a tiny length would be inaccurate
    // or divide by zero.
    if (sq > 1e-4f) return p / std::sqrt(sq);
  }
}

Random::State Random::state() { return g_state; }
void Random::setState(const State& s) { g_state = s; }

}  // namespace engine
