/*
 * Checks the time scale keeper, the vibration switchboard and the curve and throw mathematics. The
 * keeper holds its own scale and writes it to the engine, so the tests compare both, and they
 * advance fades frame by frame at 1/60 s. The vibration tests read the list of pulses that the
 * haptics manager has let through. The mathematics is compared with values worked out by hand or
 * by closed formulas.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "game/core/GameStructure.h"
#include "game/core/KorvaneMath.h"
#include "game/core/KorvaneVibration.h"
#include "game/core/TimeController.h"
#include "tests/gameaudio/SoundFixture.h"

using namespace Korvane;
using engine::Time;
using engine::Vector2;
using engine::Vector3;

namespace {

class TimeControllerTest : public gameaudio_test::SoundTest {
 protected:
  TimeController* Keeper() { return TimeController::Instance(); }
};

TEST_F(TimeControllerTest, StepsClampOnlyAtTheBottom) {
  TimeController* t = Keeper();
  EXPECT_EQ(t->transform()->parent(), GameStructure::Common());
  const std::pair<float, float> slows[] = {{2.0f, 0.01f}, {1.0f, 0.01f}, {0.25f, 0.75f}, {0.0f, 1.0f}};
  for (auto [decrement, expected] : slows) {
    // Each case starts from 1 again. Taking off 2 would give -1 and taking off 1 would give 0, and
    // both stop at 0.01, while 0.25 leaves 0.75.
    t->UpdateTimeScale(1.0f);
    t->SlowTimeScale(decrement);
    EXPECT_FLOAT_EQ(t->currentTimeScale, expected) << decrement;
    EXPECT_FLOAT_EQ(Time::timeScale(), expected) << decrement;
  }
  t->UpdateTimeScale(1.0f);
  // There is no upper limit: 1 + 5 is kept as 6.
  t->RapidTimeScale(5.0f);
  EXPECT_FLOAT_EQ(Time::timeScale(), 6.0f);
  t->ResetTimeScale();
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  // Something else changed the engine's scale; syncing puts the keeper's value back.
  Time::setTimeScale(0.3f);
  t->SyncTimeScale();
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(TimeControllerTest, FadeRunsOnUnscaledTimeAndFinishesTheFrameAfterItsEnd) {
  TimeController* t = Keeper();
  int finished = 0;
  t->FadeTimer(1.0f, 0.0f, 0.5f, [&] { ++finished; });
  // 0.5 s of real time at 1/60 s: the scale falls linearly even as the game slows down.
  Frames(15);
  // Frame 15 of 30 is the middle of the fade. One frame moves the scale by about 0.033, so the
  // tolerance allows being one frame off.
  EXPECT_NEAR(Time::timeScale(), 0.5f, 0.04f);
  Frames(14);
  EXPECT_GT(Time::timeScale(), 0.0f);
  EXPECT_EQ(finished, 0);
  Frames(1);
  // Frame 30 sets the end value and the callback follows in frame 31. Code that waits for the
  // callback therefore already sees the final scale.
  EXPECT_FLOAT_EQ(Time::timeScale(), 0.0f);
  EXPECT_EQ(finished, 0);
  Frames(1);
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(t->IsFading());
  Frames(5);
  EXPECT_EQ(finished, 1);

  // The short form starts from the current value.
  t->UpdateTimeScale(0.2f);
  t->FadeTimer(1.0f, 0.1f);
  EXPECT_FLOAT_EQ(t->startScale, 0.2f);
  // A fade of 0.1 s needs 6 frames, so 10 leave some to spare.
  Frames(10);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
}

TEST_F(TimeControllerTest, UpdateStopsAFadeAndANewFadeReplacesTheOld) {
  TimeController* t = Keeper();
  bool finished = false;
  t->FadeTimer(1.0f, 0.0f, 1.0f, [&] { finished = true; });
  Frames(10);
  t->UpdateTimeScale(1.0f);
  // Two seconds, twice the length of the stopped fade, so neither its scale nor its callback can
  // still be on the way.
  Frames(120);
  EXPECT_FLOAT_EQ(Time::timeScale(), 1.0f);
  EXPECT_FALSE(finished);

  int first = 0, second = 0;
  t->FadeTimer(1.0f, 0.5f, 1.0f, [&] { ++first; });
  Frames(5);
  t->FadeTimer(2.0f, 0.2f, [&] { ++second; });
  // The second fade needs only 12 frames. The scale settles at its target of 2, and the callback
  // of the replaced fade is dropped with it.
  Frames(30);
  EXPECT_FLOAT_EQ(Time::timeScale(), 2.0f);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST_F(TimeControllerTest, CurveShapesTheFade) {
  TimeController* t = Keeper();
  // The curve gives the weight between start and end value. Here it rises from 0 to 1 in the
  // middle and falls back to 0, so a fade from 0 to 1 peaks halfway and finishes at its start
  // value.
  t->fadeCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 0.0f);
  t->fadeCurve.AddKey({0.5f, 1.0f, 0.0f, 0.0f});
  t->FadeTimer(0.0f, 1.0f, 1.0f, {});
  Frames(30);
  EXPECT_NEAR(Time::timeScale(), 1.0f, 0.05f);
  Frames(31);
  EXPECT_NEAR(Time::timeScale(), 0.0f, 1e-4);
}

class VibrationTest : public gameaudio_test::SoundTest {
 protected:
  VibrationTest() {
    // The switch and the list of pulses are static, so each test begins with haptics on and an
    // empty list. The destructor switches haptics on again because the test ends with them off.
    Tessaly::HapticsManager::SetHapticsActive(true);
    Tessaly::HapticsManager::ClearPlayed();
  }
  ~VibrationTest() override { Tessaly::HapticsManager::SetHapticsActive(true); }
};

TEST_F(VibrationTest, PulsesPassOnlyWhileVibrationIsAllowed) {
  KorvaneVibration* v = KorvaneVibration::Instance();
  EXPECT_EQ(v->transform()->parent(), GameStructure::Common());
  using Tessaly::HapticTypes;
  EXPECT_TRUE(v->LightVibrate());
  EXPECT_TRUE(v->MediumVibrate());
  EXPECT_TRUE(v->HeavyVibrate());
  EXPECT_TRUE(v->SuccessVibrate());
  EXPECT_TRUE(v->PlainVibrate());
  // The refused kind returns false and adds nothing, so the list below has five entries for six
  // calls.
  EXPECT_FALSE(v->Vibrate(5));  // not a kind the manager knows
  const std::vector<HapticTypes> expected = {HapticTypes::LightImpact, HapticTypes::MediumImpact,
                                             HapticTypes::HeavyImpact, HapticTypes::Success, HapticTypes::Vibrate};
  EXPECT_EQ(Tessaly::HapticsManager::played(), expected);

  Tessaly::HapticsManager::ClearPlayed();
  // Either switch alone is enough to block a pulse. The game's setting is tried with haptics on
  // and the other way round, and the list cleared above stays empty through both.
  Config::Instance()->SetCanPlayVibration(false);
  EXPECT_FALSE(v->HeavyVibrate());
  Config::Instance()->SetCanPlayVibration(true);
  Tessaly::HapticsManager::SetHapticsActive(false);
  EXPECT_FALSE(v->HeavyVibrate());
  EXPECT_TRUE(Tessaly::HapticsManager::played().empty());
}

TEST(KorvaneMathTest, BezierPointsByRepeatedInterpolation) {
  // The last point leaves the plane so that z is tested too: the cubic midpoint of all four is
  // (2.75, 2, 1). A single point is its own curve at any rate, and an empty list gives the origin.
  const Vector3 a{0, 0, 0}, b{2, 4, 0}, c{4, 0, 0}, d{4, 4, 8};
  struct Case {
    std::vector<Vector3> points;
    float rate;
    Vector3 expected;
  } cases[] = {
      {{a, c}, 0.25f, {1, 0, 0}},
      {{a, b, c}, 0.5f, {2, 2, 0}},  // quadratic midpoint: (a + 2b + c) / 4
      {{a, b, c}, 0.0f, a},
      {{a, b, c}, 1.0f, c},
      {{a, b, c, d}, 0.5f, (a + 3.0f * b + 3.0f * c + d) / 8.0f},
      {{b}, 0.7f, b},
      {{}, 0.5f, {0, 0, 0}},
  };
  for (const auto& k : cases) {
    Vector3 p = KorvaneMath::CalcBezierPos(k.points, k.rate);
    EXPECT_NEAR(p.x, k.expected.x, 1e-5);
    EXPECT_NEAR(p.y, k.expected.y, 1e-5);
    EXPECT_NEAR(p.z, k.expected.z, 1e-5);
  }
}

TEST(KorvaneMathTest, AnglesAndPowers) {
  EXPECT_NEAR(KorvaneMath::VecToDeg(Vector2{1, 0}), 0.0f, 1e-4);
  EXPECT_NEAR(KorvaneMath::VecToDeg(Vector2{0, 1}), 90.0f, 1e-3);
  // Angles are signed, so the third quadrant comes out as -135 and not as 225.
  EXPECT_NEAR(KorvaneMath::VecToDeg(Vector2{-1, -1}), -135.0f, 1e-3);
  EXPECT_NEAR(KorvaneMath::Deg2Rad(180.0f), 3.14159265f, 1e-5);
  EXPECT_FLOAT_EQ(KorvaneMath::Pow(3.0f, 4), 81.0f);
  EXPECT_FLOAT_EQ(KorvaneMath::Pow(2.0f, 0), 1.0f);
  EXPECT_FLOAT_EQ(KorvaneMath::Pow(-2.0f, 3), -8.0f);
  // A negative exponent gives the reciprocal, 1 / (2 * 2).
  EXPECT_FLOAT_EQ(KorvaneMath::Pow(2.0f, -2), 0.25f);
}

TEST(KorvaneMathTest, ParabolaFallsWithAlmostGravity) {
  const Vector3 forward{0, 0, 1};
  // At 45 degrees: height = x - (|g| - 0.1) x^2 / s^2.
  Vector3 p = KorvaneMath::GetParabolaPos(10.0f, 45.0f, 2.0f, forward, -9.81f);
  EXPECT_NEAR(p.z, 2.0f, 1e-5);
  // The third argument is a horizontal distance and not a time: 2 units out, the height is 2 -
  // 0.3884 = 1.6116.
  EXPECT_NEAR(p.y, 2.0f - 9.71f * 4.0f / 100.0f, 1e-4);
  EXPECT_NEAR(p.x, 0.0f, 1e-6);
  // Flat throw: only the fall.
  p = KorvaneMath::GetParabolaPos(5.0f, 0.0f, 1.0f, Vector3{1, 0, 0}, -20.1f);
  EXPECT_NEAR(p.x, 1.0f, 1e-5);
  // Gravity of 20.1 less 0.1 is 20, and the fall is 20 * 1 / (2 * 25) = 0.4.
  EXPECT_NEAR(p.y, -20.0f / 50.0f, 1e-4);
  // The throw lands where the height returns to zero: x = s^2 sin(2 deg) / g'.
  const float land = 100.0f * std::sin(2.0f * 0.5235988f) / 9.71f;
  // Gravity is left out here, so the landing point of about 8.92 also ties the default to -9.81.
  EXPECT_NEAR(KorvaneMath::GetParabolaPos(10.0f, 30.0f, land, forward).y, 0.0f, 1e-3);
}

}  // namespace
