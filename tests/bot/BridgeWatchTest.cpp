// Drawbridge leaves as the autopilot watches them: when a leaf lands is judged from its angle
// and how it moves, and a crossing is taken only while the leaves stay low enough to drive over.

#include "game/bot/BridgeWatch.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using bot::BridgeWatch;
using Leaf = BridgeWatch::Leaf;

constexpr float kLook = 1.0f / 60.0f;

// A leaf watched every frame from `from` seconds at the angles the function gives, up to `to`.
template <typename Angle>
Leaf Watched(float from, float to, Angle angle) {
  Leaf leaf{nullptr, angle(from), -1.0f, from};
  for (float t = from + kLook; t <= to + 1e-4f; t += kLook) BridgeWatch::Update(leaf, angle(t), t);
  return leaf;
}

// A leaf's cycle of 10.5 s: flat for 3 s from t = 0, up over 3 s, held up, down over 3 s from 7.5.
float Cycle(float t) {
  t = std::fmod(t, 10.5f);
  if (t < 3.0f) return 0.0f;
  if (t < 6.0f) return (t - 3.0f) * BridgeWatch::TILT_RATE;
  if (t < 7.5f) return 40.0f;
  if (t < 10.5f) return 40.0f - (t - 7.5f) * BridgeWatch::TILT_RATE;
  return 0.0f;
}

TEST(BridgeWatch, WhenALeafLandsIsJudgedFromHowItWasSeenMoving) {
  struct Case {
    const char* name;
    float from, to;  // watched over this stretch of its cycle
    float landedAt;  // -1: not known
  };
  const Case cases[] = {
      // Found lying flat: it may have lain so for a while and may rise at once.
      {"first seen flat", 0.5f, 2.5f, -1.0f},
      {"seen rising", 3.5f, 5.0f, -1.0f},
      {"seen standing up", 6.2f, 7.4f, -1.0f},
      {"seen coming down", 8.0f, 9.0f, 10.5f},
      {"seen landing", 9.0f, 11.0f, 10.5f},
      {"seen landing, then rising again", 9.0f, 13.8f, -1.0f},
  };
  for (const Case& c : cases) {
    const Leaf leaf = Watched(c.from, c.to, Cycle);
    if (c.landedAt < 0.0f)
      EXPECT_LT(leaf.landedAt, 0.0f) << c.name;
    else
      EXPECT_NEAR(leaf.landedAt, c.landedAt, 0.05f) << c.name;
  }
}

TEST(BridgeWatch, ACrossingIsTakenOnlyWhileTheLeavesStayLowEnoughToDriveOver) {
  // Landed (or to land) at t = 10.5: drivable from some 0.45 s before until 0.45 s after it
  // starts to rise again at 13.5.
  const Leaf landing{nullptr, 0.0f, 10.5f, 10.0f};
  struct Case {
    const char* name;
    float onAt, offAt;
    bool passable;
  };
  const Case cases[] = {
      {"over while it lies flat", 11.0f, 12.5f, true},
      {"on just as it comes low enough", 10.4f, 11.5f, true},
      {"on while it still stands up", 9.5f, 11.0f, false},
      {"still on it once it has risen", 12.0f, 14.2f, false},
      {"off a moment after it starts to rise", 12.0f, 13.6f, true},
  };
  for (const Case& c : cases) EXPECT_EQ(BridgeWatch::Passable(landing, c.onAt, c.offAt), c.passable) << c.name;
  const Leaf unknown{nullptr, 0.0f, -1.0f, 10.0f};
  EXPECT_FALSE(BridgeWatch::Passable(unknown, 10.1f, 10.2f));
}

}  // namespace
