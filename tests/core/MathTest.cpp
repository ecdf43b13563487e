/*
 * Pins down the conventions and edge cases of the engine's value types: rotation signs and order,
 * interpolation, seeded random ranges, animation curves, colour parsing and event dispatch. The
 * tests do not build on one another; those that draw random numbers seed the shared generator
 * first, so that their results repeat. Rotations are judged by where they carry a vector or by the
 * angle between them, not by comparing raw components, except for the identity.
 */
#include <gtest/gtest.h>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Color.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Random.h"

using namespace engine;

namespace {

// The tolerance is absolute and applies to each axis by itself, not to the distance between the
// points. EXPECT_NEAR does not stop the test, so a mismatch reports every axis that is off.
void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST(WorldConventions, HeadingPitchAndRoll) {
  // Positive heading turns forward toward +x; positive pitch turns forward downward.
  ExpectNear(Quat::Euler(0, 90, 0) * V3::forward, V3::right);
  ExpectNear(Quat::Euler(90, 0, 0) * V3::forward, V3::down);
  // Roll is applied first, then pitch, then heading.
  Quaternion q = Quat::Euler(30, 40, 50);
  Quaternion composed = Quat::AngleAxis(40, V3::up) * Quat::AngleAxis(30, V3::right) * Quat::AngleAxis(50, V3::forward);
  // Two perpendicular axes are enough, because where right and up land fixes the whole rotation.
  ExpectNear(q * V3::right, composed * V3::right);
  ExpectNear(q * V3::up, composed * V3::up);
}

TEST(WorldConventions, EulerAnglesRoundTrip) {
  const Vector3 cases[] = {{0, 0, 0}, {10, 20, 30}, {350, 5, 0}, {45, 270, 180}, {89, 10, 0}, {0, 180, 0}};
  for (const auto& e : cases) {
    Quaternion q = Quat::Euler(e);
    Vector3 back = Quat::EulerAngles(q);
    // Several angle triples can describe one rotation, so the test compares the rebuilt rotation
    // and not the triple. The angles themselves must only lie in 0 to just under 360.
    EXPECT_LT(Quat::Angle(q, Quat::Euler(back)), 0.05f) << e.x << "," << e.y << "," << e.z;
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      EXPECT_LT(back[i], 360.0f);
    }
  }
  // Gimbal lock: pitch of 90 still gives back the same rotation.
  Quaternion locked = Quat::Euler(90, 30, 0);
  EXPECT_LT(Quat::Angle(locked, Quat::Euler(Quat::EulerAngles(locked))), 0.05f);
}

TEST(WorldConventions, LookRotation) {
  ExpectNear(Quat::LookRotation(V3::right) * V3::forward, V3::right);
  ExpectNear(Quat::LookRotation(V3::right) * V3::up, V3::up);
  ExpectNear(Quat::LookRotation({0, 0, -1}) * V3::right, V3::left);
  // Degenerate directions do not produce NaN.
  Quaternion z = Quat::LookRotation(V3::zero);
  EXPECT_EQ(z, Quat::identity);
  // The direction is parallel to the up axis here, which leaves the roll open, so only the forward
  // vector is checked.
  Vector3 up = Quat::LookRotation(V3::up) * V3::forward;
  ExpectNear(up, V3::up);
}

TEST(VectorHelpers, SlerpKeepsArcAndLength) {
  Vector3 a{2, 0, 0}, b{0, 0, 4};
  // Length and direction are blended separately: halfway between lengths 2 and 4 is 3, at half of
  // the 90 degree angle. A straight lerp would give (1, 0, 2), only about 2.24 long.
  Vector3 mid = V3::Slerp(a, b, 0.5f);
  EXPECT_NEAR(V3::Magnitude(mid), 3.0f, 1e-4f);
  EXPECT_NEAR(V3::Angle(mid, a), 45.0f, 1e-3f);
  ExpectNear(V3::Slerp(a, b, 0.0f), a);
  ExpectNear(V3::Slerp(a, b, 2.0f), b);  // clamped
  // Opposite vectors have no unique arc between them, so only the length is checked; a straight
  // lerp would collapse to zero here.
  Vector3 opposite = V3::Slerp({1, 0, 0}, {-1, 0, 0}, 0.5f);
  EXPECT_NEAR(V3::Magnitude(opposite), 1.0f, 1e-4f);
}

TEST(ScalarHelpers, LerpClampDeltaAngle) {
  EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, 1.5f), 10);
  EXPECT_FLOAT_EQ(Mathf::Lerp(0, 10, -1), 0);
  EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(0, 10, 1.5f), 15);
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(2, 4, 3), 0.5f);
  // The result is the shortest signed turn: from 350 to 10 is +20 through 360, not -340.
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(350, 10), 20);
  EXPECT_FLOAT_EQ(Mathf::DeltaAngle(10, 350), -20);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
  EXPECT_FLOAT_EQ(Mathf::Repeat(-1, 360), 359);
}

TEST(RandomRanges, IntegersExcludeTheTopFloatsIncludeBoth) {
  Random::InitState(7);
  bool sawLow = false, sawTop = false;
  for (int i = 0; i < 2000; ++i) {
    int v = Random::Range(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);
    float f = Random::Range(1.0f, 2.0f);
    ASSERT_GE(f, 1.0f);
    ASSERT_LE(f, 2.0f);
    sawLow |= v == 0;
    sawTop |= v == 2;
  }
  EXPECT_TRUE(sawLow && sawTop);
  EXPECT_EQ(Random::Range(5, 5), 5);
  // A reversed range gives back its first argument, as an empty one does.
  EXPECT_EQ(Random::Range(5, 2), 5);
}

TEST(RandomRanges, SameSeedSameSequence) {
  Random::InitState(42);
  int a[5];
  for (int& x : a) x = Random::Range(0, 1000000);
  Random::InitState(42);
  for (int x : a) EXPECT_EQ(Random::Range(0, 1000000), x);
  Random::InitState(43);
  int same = 0;
  // Single chance matches are tolerated; only a sequence equal in all five places fails.
  for (int x : a) same += Random::Range(0, 1000000) == x;
  EXPECT_LT(same, 5);
}

TEST(Curves, HermiteSegmentsAndClamping) {
  AnimationCurve linear = AnimationCurve::Linear(0, 0, 2, 10);
  // The slope is 10 / 2 = 5, so time 1 gives 5. Times outside the keys take the nearest end value.
  EXPECT_NEAR(linear.Evaluate(1), 5, 1e-4f);
  EXPECT_NEAR(linear.Evaluate(-1), 0, 1e-4f);
  EXPECT_NEAR(linear.Evaluate(5), 10, 1e-4f);
  AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
  EXPECT_NEAR(ease.Evaluate(0.5f), 0.5f, 1e-4f);
  EXPECT_LT(ease.Evaluate(0.1f), 0.1f);  // slow start
  EXPECT_GT(ease.Evaluate(0.9f), 0.9f);  // slow end
  AnimationCurve empty;
  EXPECT_EQ(empty.Evaluate(3), 0);
}

TEST(Colours, HtmlText) {
  Color c;
  ASSERT_TRUE(Color::TryParseHtml("#FF8000", c));
  EXPECT_FLOAT_EQ(c.r, 1.0f);
  EXPECT_NEAR(c.g, 128 / 255.0f, 1e-6f);
  EXPECT_FLOAT_EQ(c.a, 1.0f);
  ASSERT_TRUE(Color::TryParseHtml("00000080", c));
  EXPECT_NEAR(c.a, 128 / 255.0f, 1e-6f);
  // A failed parse must leave the output argument as it was, both for a wrong digit count and for
  // a digit that is not hexadecimal.
  Color keep{0.1f, 0.2f, 0.3f, 0.4f};
  EXPECT_FALSE(Color::TryParseHtml("#12345", keep));
  EXPECT_FALSE(Color::TryParseHtml("#GG0000", keep));
  EXPECT_EQ(keep, (Color{0.1f, 0.2f, 0.3f, 0.4f}));
}

struct Counter {
  int hits = 0;
  void Hit() { ++hits; }
};

TEST(Events, SnapshotSemanticsWhileRaising) {
  Event<> e;
  Counter a, b;
  int addedCalls = 0;
  e.Add(&a, &Counter::Hit);
  e.Add([&] {
    e.Remove(&a, &Counter::Hit);   // removed during the raise: still called this time
    e.Add([&] { ++addedCalls; });  // added during the raise: called from the next one
  });
  e.Add(&b, &Counter::Hit);
  e.Invoke();
  EXPECT_EQ(a.hits, 1);
  EXPECT_EQ(b.hits, 1);
  EXPECT_EQ(addedCalls, 0);
  e.Invoke();
  EXPECT_EQ(a.hits, 1);
  // Each raise adds one more counting lambda. The one from the first raise runs now, while the one
  // just added still waits, so the count is 1 and not 2.
  EXPECT_EQ(addedCalls, 1);
  // Only the handlers bound to b go; the lambdas have no such owner, so the event is still not
  // empty.
  e.RemoveAll(&b);
  EXPECT_FALSE(IsNullOrEmpty(e));
  e.Clear();
  EXPECT_TRUE(IsNullOrEmpty(e));
}

}  // namespace
