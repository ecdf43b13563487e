/*
 * Exercises the tween engine from single ease curves up to looping sequences. The ease tests call
 * Evaluate directly; the others build tweens through Tweens, advance the scene by 1/60 s frames,
 * and compare transforms or captured variables with values worked out by hand. Linear easing is
 * set wherever a midpoint is checked against plain proportion. Many callbacks capture locals by
 * reference, so those locals have to outlive the frames in which the tween runs. Several tests
 * also check when a tween leaves the system: on completion, on a kill, or with its target or
 * scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"
#include "engine/tween/TweenSystem.h"
#include "engine/tween/Tweens.h"
#include "tests/support/SceneFixture.h"

using namespace engine;

namespace {

constexpr float kTol = 1e-3f;

class TweenTest : public testing_support::SceneTest {
 protected:
  Transform* NewObject(const char* name = "Box") { return GameObject::Create(name)->transform(); }
  /// Runs whole seconds (or fractions) of 1/60 s frames.
  void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
  // Gives access to the system itself, for the count of live tweens and for the unload call that
  // the Tweens functions are not used for here.
  TweenSystem& tweens() { return world->system<TweenSystem>(); }
};

void ExpectNear(const Vector3& a, const Vector3& b, float tol = kTol) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

}  // namespace

// --- Eases ---

TEST(EaseTest, EveryEaseRunsFromZeroToOne) {
  // Walks the enum by number, which relies on its values running from 0 to kEaseCount - 1 without
  // gaps.
  for (int i = 0; i < kEaseCount; ++i) {
    const Ease e = static_cast<Ease>(i);
    SCOPED_TRACE(EaseName(e));
    EXPECT_NEAR(Evaluate(e, 0.0f), 0.0f, 1e-4f);
    EXPECT_NEAR(Evaluate(e, 1.0f), 1.0f, 1e-4f);
    EXPECT_NEAR(Evaluate(e, -3.0f), 0.0f, 1e-4f);  // clamped time
    EXPECT_NEAR(Evaluate(e, 7.0f), 1.0f, 1e-4f);
  }
}

TEST(EaseTest, KnownValuesAndShapes) {
  struct Case {
    Ease ease;
    float t, value;
  };
  // The values follow from the usual formulas: InOutQuad at 0.25 is 2 * 0.0625 = 0.125, InExpo at
  // 0.5 is 2 to the power -5 = 0.03125, InCirc at 0.6 is 1 - sqrt(1 - 0.36) = 0.2, and OutSine at
  // a third is the sine of 30 degrees. OutBounce first touches 1 at 1/2.75.
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},        {Ease::InQuad, 0.5f, 0.25f},     {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},  {Ease::InCubic, 0.5f, 0.125f},   {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InQuart, 0.5f, 0.0625f},    {Ease::InQuint, 0.5f, 0.03125f}, {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::OutSine, 1.0f / 3.0f, 0.5f}, {Ease::InExpo, 0.5f, 0.03125f},  {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::InCirc, 0.6f, 0.2f},        {Ease::OutBounce, 1 / 2.75f, 1.0f}, {Ease::InOutBounce, 0.5f, 0.5f},
      {Ease::InOutElastic, 0.5f, 0.5f},  {Ease::InOutBack, 0.5f, 0.5f},
  };
  for (const Case& c : cases) EXPECT_NEAR(Evaluate(c.ease, c.t), c.value, 1e-4f) << EaseName(c.ease);

  // Back swings past the ends, Elastic rings, the In and Out forms mirror each other.
  float minIn = 1, maxOut = 0, maxElastic = 0;
  // Samples in steps of 0.01 may miss the exact peak, so the limits below sit a little inside the
  // roughly 0.1 swing of the back eases.
  for (float t = 0; t <= 1.0f; t += 0.01f) {
    minIn = std::min(minIn, Evaluate(Ease::InBack, t));
    maxOut = std::max(maxOut, Evaluate(Ease::OutBack, t));
    maxElastic = std::max(maxElastic, Evaluate(Ease::OutElastic, t));
    EXPECT_NEAR(Evaluate(Ease::OutCubic, t), 1 - Evaluate(Ease::InCubic, 1 - t), 1e-4f);
    EXPECT_NEAR(Evaluate(Ease::OutBounce, t), 1 - Evaluate(Ease::InBounce, 1 - t), 1e-4f);
  }
  EXPECT_LT(minIn, -0.09f);
  EXPECT_GT(maxOut, 1.09f);
  EXPECT_GT(maxElastic, 1.1f);
  // With overshoot 0 the usual back formula shrinks to a cubic, 0.875 at the midpoint, while the
  // default overshoot is already higher there.
  EXPECT_LT(Evaluate(Ease::OutBack, 0.5f, 0.0f), Evaluate(Ease::OutBack, 0.5f));  // overshoot 0: no swing
}

// --- Transform tweens ---

TEST_F(TweenTest, TransformTweensReachHalfwayAndTheirEnds) {
  struct Case {
    const char* name;
    TweenRef (*make)(Transform*);
    Vector3 (*read)(const Transform*);
    Vector3 half, end;
  };
  // The lambdas capture nothing, so they convert to the plain function pointers in Case. Halves
  // count from a new object's defaults: scale goes from 1 to 3, so its midpoint is 2 and not 1.5.
  const Case cases[] = {
      {"move", [](Transform* t) { return Tweens::Move(t, {2, 0, -4}, 1); },
       [](const Transform* t) { return t->position(); }, {1, 0, -2}, {2, 0, -4}},
      {"local move", [](Transform* t) { return Tweens::LocalMove(t, {0, 10, 0}, 1); },
       [](const Transform* t) { return t->localPosition(); }, {0, 5, 0}, {0, 10, 0}},
      {"scale", [](Transform* t) { return Tweens::Scale(t, 3.0f, 1); },
       [](const Transform* t) { return t->localScale(); }, {2, 2, 2}, {3, 3, 3}},
      {"rotate", [](Transform* t) { return Tweens::Rotate(t, {0, 90, 0}, 1); },
       [](const Transform* t) { return t->eulerAngles(); }, {0, 45, 0}, {0, 90, 0}},
      {"local rotate quaternion",
       [](Transform* t) { return Tweens::LocalRotateQuaternion(t, Quat::Euler(0, 0, 90), 1); },
       [](const Transform* t) { return t->localEulerAngles(); }, {0, 0, 45}, {0, 0, 90}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Transform* t = NewObject();
    c.make(t).SetEase(Ease::Linear);
    Seconds(0.5f);
    ExpectNear(c.read(t), c.half, 0.02f);
    Seconds(0.5f);
    ExpectNear(c.read(t), c.end, 0.01f);
    EXPECT_EQ(Tweens::Count(t), 0);  // completed tweens kill themselves
  }
}

TEST_F(TweenTest, MoveUnderAParentReachesTheWorldEnd) {
  Transform* parent = NewObject("Parent");
  parent->setPosition({10, 0, 0});
  Transform* child = NewObject("Child");
  // Passing false keeps the child's local position at zero, so it jumps to world x = 10 and the
  // tween has a real distance to cover.
  child->SetParent(parent, false);
  Tweens::Move(child, {0, 0, 0}, 0.5f);
  Seconds(0.5f);
  ExpectNear(child->position(), {0, 0, 0});
  // The world target 0 under a parent at 10 has to be stored as local 0 - 10 = -10.
  ExpectNear(child->localPosition(), {-10, 0, 0});
}

TEST_F(TweenTest, FastRotationTakesTheShortWayAndBeyond360TurnsInFull) {
  Transform* fast = NewObject();
  fast->setEulerAngles({0, 350, 0});
  // From 350 to 10 the short way is 20 degrees forward through 0. A quarter of it gives 355, and
  // three quarters give 365, which reads as 5.
  Tweens::Rotate(fast, {0, 10, 0}, 1).SetEase(Ease::Linear);
  Transform* full = NewObject();
  // FastBeyond360 keeps the whole 720. In the default mode that end would be the same facing as
  // the start, and nothing would turn.
  Tweens::LocalRotate(full, {0, 0, 720}, 1, RotateMode::FastBeyond360).SetEase(Ease::Linear);
  Seconds(0.25f);
  EXPECT_NEAR(fast->eulerAngles().y, 355, 0.05f);  // not 350 - 85
  EXPECT_NEAR(full->localEulerAngles().z, 180, 0.05f);
  Seconds(0.5f);
  EXPECT_NEAR(fast->eulerAngles().y, 5, 0.05f);
  EXPECT_NEAR(full->localEulerAngles().z, 180, 0.05f);  // 540: one and a half turns
}

TEST_F(TweenTest, RelativeEndsAddToTheStart) {
  Transform* bar = NewObject("ToolBar");
  bar->setLocalPosition({0, 100, 0});
  // The end is an offset here: 100 - 500 = -400. Read as an absolute position it would finish at
  // -500.
  Tweens::LocalMove(bar, {0, -500, 0}, 1).SetRelative();
  Transform* s = NewObject();
  s->setLocalScale({2, 2, 2});
  // Relative scale adds too: 2 + 1 = 3 on each axis, where an absolute end would shrink the object
  // to 1.
  Tweens::Scale(s, 1.0f, 1).SetRelative();
  Seconds(1);
  ExpectNear(bar->localPosition(), {0, -400, 0});
  ExpectNear(s->localScale(), {3, 3, 3});
}

TEST_F(TweenTest, DelayWaitsAndStartValuesAreReadWhenTheTweenBegins) {
  Transform* t = NewObject();
  int starts = 0;
  Tweens::LocalMove(t, {10, 0, 0}, 1).SetDelay(0.5f).SetEase(Ease::Linear).OnStart([&] { ++starts; });
  Seconds(0.25f);
  EXPECT_EQ(starts, 0);
  ExpectNear(t->localPosition(), {0, 0, 0});
  t->setLocalPosition({4, 0, 0});  // moved by someone else during the delay
  // The first 0.25 s uses up the delay, and the other 0.5 s is half of the move.
  Seconds(0.25f + 0.5f);
  EXPECT_EQ(starts, 1);
  // Halfway from 4 to 10 is 7. A start value taken when the tween was made would give 5.
  ExpectNear(t->localPosition(), {7, 0, 0}, 0.02f);
}

// --- Loops ---

TEST_F(TweenTest, LoopKindsShapeEachPass) {
  struct Case {
    LoopType type;
    float at1_25, at2;  // values at 1.25 s and at the end of two loops
  };
  // At 1.25 s the second pass is a quarter done: Restart reads 0.25, Yoyo is on its way back at 1
  // - 0.25 = 0.75, and Incremental builds on the first pass for 1.25.
  const Case cases[] = {
      {LoopType::Restart, 0.25f, 1.0f},
      {LoopType::Yoyo, 0.75f, 0.0f},
      {LoopType::Incremental, 1.25f, 2.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    float value = 0;
    int steps = 0, completes = 0;
    Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetLoops(2, c.type)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { ++completes; });
    Seconds(1.25f);
    EXPECT_NEAR(value, c.at1_25, 0.02f);
    EXPECT_EQ(steps, 1);
    // This runs to 2.25 s, past the 2 s both loops take, so it also shows that the final value
    // stays put and that completion is reported once.
    Seconds(1.0f);
    EXPECT_NEAR(value, c.at2, kTol);
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(completes, 1);
  }
}

TEST_F(TweenTest, EndlessSpinnerTurnsOnWhilePlayingAndStopsWhilePaused) {
  Transform* circle = NewObject("Circle");
  int steps = 0;
  // Incremental makes each pass start from the angle the last one reached, so the circle turns on
  // without jumping back. Pause ends the chain, so no frame has moved it before Play.
  TweenRef spin = Tweens::LocalRotate(circle, {0, 0, 360}, 2, RotateMode::FastBeyond360)
                      .SetRelative()
                      .SetEase(Ease::Linear)
                      .SetLoops(-1, LoopType::Incremental)
                      .OnStepComplete([&] { ++steps; })
                      .Pause();
  Seconds(1);
  EXPECT_NEAR(circle->localEulerAngles().z, 0, kTol);
  spin.Play();
  Seconds(0.5f);
  EXPECT_NEAR(circle->localEulerAngles().z, 90, 0.05f);
  // After 10.5 s of play five passes of 2 s are complete and the sixth is a quarter done, so the
  // angle is 90 again while the step count has reached 5.
  Seconds(10);  // five more turns
  EXPECT_NEAR(circle->localEulerAngles().z, 90, 0.1f);
  EXPECT_EQ(steps, 5);
  spin.Pause();
  Seconds(0.5f);
  EXPECT_NEAR(circle->localEulerAngles().z, 90, 0.1f);
  // Pausing only holds the tween. It stays in the system, and its handle can still play it.
  EXPECT_TRUE(spin.isActive());
}

// --- Callbacks and control ---

TEST_F(TweenTest, CallbacksComeInOrder) {
  std::vector<std::string> log;
  float v = 0;
  // The tween lasts two frames, hence two updates; the second frame also brings step, complete and
  // kill, in that order. Running four frames leaves room to catch a callback that fires too often.
  Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 2.0f / 60.0f)
      .OnStart([&] { log.push_back("start"); })
      .OnUpdate([&] { log.push_back("update"); })
      .OnStepComplete([&] { log.push_back("step"); })
      .OnComplete([&] { log.push_back("complete"); })
      .OnKill([&] { log.push_back("kill"); });
  Frames(4);
  EXPECT_EQ(log, (std::vector<std::string>{"start", "update", "update", "step", "complete", "kill"}));
}

TEST_F(TweenTest, KillCompleteAndKillingATargetsTweens) {
  Transform* a = NewObject("A");
  Transform* b = NewObject("B");
  int completes = 0, kills = 0;
  TweenRef move = Tweens::LocalMove(a, {10, 0, 0}, 1).SetEase(Ease::Linear).OnComplete([&] { ++completes; });
  Tweens::Scale(a, 2.0f, 1).OnKill([&] { ++kills; });
  TweenRef other = Tweens::LocalMove(b, {10, 0, 0}, 1).SetEase(Ease::Linear).OnComplete([&] { ++completes; });
  Seconds(0.5f);

  EXPECT_EQ(Tweens::Count(a), 2);
  // Returns how many tweens it ended. Their OnKill runs but OnComplete does not, because the ends
  // were never reached.
  EXPECT_EQ(Tweens::Kill(a), 2);  // both tweens of A, not B's
  EXPECT_EQ(kills, 1);
  EXPECT_EQ(completes, 0);
  EXPECT_FALSE(move.isActive());
  Seconds(0.25f);
  EXPECT_NEAR(a->localPosition().x, 5, 0.05f);  // left where it was
  // B has gone on to 0.75 s, which shows that killing by target leaves other targets' tweens
  // running.
  EXPECT_NEAR(b->localPosition().x, 7.5f, 0.05f);

  other.Kill(true);  // jump to the end and complete
  EXPECT_NEAR(b->localPosition().x, 10, kTol);
  EXPECT_EQ(completes, 1);
  // Calls on a dead handle still return a handle, so a chain needs no check in between. The zero
  // count below shows that Restart did not bring the move back.
  move.SetEase(Ease::InQuad).Restart().Kill();  // a dead handle does nothing
  EXPECT_EQ(tweens().activeCount(), 0);
}

TEST_F(TweenTest, CompleteRestartAndAutoKillOff) {
  Transform* t = NewObject();
  int completes = 0;
  // With auto kill off, a finished tween stays in the system, idle but active, which is what lets
  // Restart use the same handle again.
  TweenRef r = Tweens::LocalMove(t, {4, 0, 0}, 1)
                   .SetEase(Ease::Linear)
                   .SetDelay(1)
                   .SetAutoKill(false)
                   .OnComplete([&] { ++completes; });
  r.Complete();  // even during the delay
  EXPECT_NEAR(t->localPosition().x, 4, kTol);
  EXPECT_EQ(completes, 1);
  ASSERT_TRUE(r.isActive());
  EXPECT_FALSE(r.isPlaying());

  r.Restart();  // back to the start, delay again
  EXPECT_NEAR(t->localPosition().x, 0, kTol);
  // One second is the repeated delay and the remaining half second covers half the way: 2 of 4.
  Seconds(1.5f);
  EXPECT_NEAR(t->localPosition().x, 2, 0.05f);
  Seconds(0.5f);
  EXPECT_EQ(completes, 2);

  // An endless tween completes at the end of the loop under way.
  float v = 0;
  TweenRef endless = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f)
                         .SetLoops(-1, LoopType::Incremental)
                         .SetEase(Ease::Linear);
  // 2.5 s is the middle of the third pass. Complete runs to that pass's end, and with Incremental
  // passes of 1 the value is 3; auto kill then ends the tween.
  Seconds(2.5f);
  endless.Complete();
  EXPECT_NEAR(v, 3.0f, kTol);
  EXPECT_FALSE(endless.isActive());
}

TEST_F(TweenTest, DestroyedTargetsEndTheirTweensQuietly) {
  Transform* t = NewObject();
  int calls = 0;
  Tweens::LocalMove(t, {1, 0, 0}, 1).OnComplete([&] { ++calls; }).OnKill([&] { ++calls; }).OnUpdate([&] { ++calls; });
  auto seqTarget = NewObject("InSequence");
  Tweens::NewSequence()
      .Append(Tweens::Scale(seqTarget, 2.0f, 1))
      .AppendCallback([&] { ++calls; })
      .OnComplete([&] { ++calls; });
  Frames(1);
  Object::Destroy(t->gameObject());  // gone at the end of the next frame
  Object::Destroy(seqTarget->gameObject());
  Frames(1);
  // Updates from the two frames above have been counted. Clearing the count limits the check to
  // what happens after the objects are gone, so a callback during their removal is not judged.
  calls = 0;
  Seconds(2);
  EXPECT_EQ(calls, 0);
  EXPECT_EQ(tweens().activeCount(), 0);
}

TEST_F(TweenTest, ScaledTweensStopWithTimeAndUnscaledOnesDoNot) {
  Transform* scaled = NewObject();
  Transform* unscaled = NewObject();
  Tweens::LocalMove(scaled, {1, 0, 0}, 1).SetEase(Ease::Linear);
  Tweens::LocalMove(unscaled, {1, 0, 0}, 1).SetEase(Ease::Linear).SetUnscaledTime();
  Time::setTimeScale(0.0f);
  Seconds(0.5f);
  // The scale is put back before the checks, so time runs normally again whatever they report.
  Time::setTimeScale(1.0f);
  EXPECT_NEAR(scaled->localPosition().x, 0, kTol);
  EXPECT_NEAR(unscaled->localPosition().x, 0.5f, 0.02f);
}

TEST_F(TweenTest, TweensMadeInACallbackStartNextFrame) {
  float a = 0, b = 0;
  // The inner tween captures b by reference from the test body and not from the callback, so the
  // reference stays valid after the callback returns.
  Tweens::To([&] { return a; }, [&](float v) { a = v; }, 1.0f, 1.0f / 60.0f).OnComplete([&] {
    Tweens::To([&] { return b; }, [&](float v) { b = v; }, 1.0f, 2.0f / 60.0f).SetEase(Ease::Linear);
  });
  Frames(1);
  EXPECT_EQ(a, 1.0f);
  // The first tween ended in this frame, and the new one has not moved yet. One frame later it is
  // halfway through its two frames, so b is 0.5.
  EXPECT_EQ(b, 0.0f);
  Frames(1);
  EXPECT_NEAR(b, 0.5f, kTol);
}

TEST_F(TweenTest, GenericTweensDriveColoursAndVectors) {
  Color c = Color::white();
  Vector2 anchored{0, 0};
  // From white (1, 1, 1, 1), red already has its end value and stays put, while green and alpha
  // fall to 0.5 halfway.
  Tweens::To([&] { return c; }, [&](Color v) { c = v; }, Color(1, 0, 0, 0), 1).SetEase(Ease::Linear);
  // OutQuad gives 0.75 at half time, so x is 300 * 0.75 = 225.
  Tweens::To([&] { return anchored; }, [&](Vector2 v) { anchored = v; }, Vector2(300, 0), 1)
      .SetRelative()
      .SetEase(Ease::OutQuad);
  Seconds(0.5f);
  EXPECT_NEAR(c.g, 0.5f, 0.02f);
  EXPECT_NEAR(c.a, 0.5f, 0.02f);
  EXPECT_NEAR(c.r, 1.0f, kTol);
  EXPECT_NEAR(anchored.x, 225.0f, 2.0f);
  Seconds(0.5f);
  EXPECT_NEAR(anchored.x, 300.0f, kTol);
}

TEST_F(TweenTest, AnimationCurveEasesOverItsOwnTimeRange) {
  float v = 0;
  // A curve over 0..2 that rises to 1 at its middle and comes back.
  AnimationCurve curve({{0, 0, 0, 0}, {1, 1, 0, 0}, {2, 0, 0, 0}});
  // Tween progress is stretched over the curve's range: half of the second maps to curve time 1,
  // where the value is 1 * 10. At the end the curve is back at 0, so the tween finishes at 0 and
  // not on its nominal end of 10.
  Tweens::To([&] { return v; }, [&](float x) { v = x; }, 10.0f, 1).SetEase(curve);
  Seconds(0.5f);
  EXPECT_NEAR(v, 10.0f, 0.05f);
  Seconds(0.5f);
  EXPECT_NEAR(v, 0.0f, kTol);
}

TEST_F(TweenTest, SceneUnloadKillsTweensWithoutTargets) {
  float v = 0;
  Transform* kept = NewObject();
  // The kept object outlives a scene change, so its tween has to survive the unload; the getter
  // and setter tween has no object to tell whether it should.
  Object::DontDestroyOnLoad(kept->gameObject());
  TweenRef free = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1);
  TweenRef held = Tweens::LocalMove(kept, {1, 0, 0}, 1);
  // Called directly, so only the tween system reacts and no scene is really unloaded.
  tweens().SceneUnloading();
  EXPECT_FALSE(free.isActive());
  EXPECT_TRUE(held.isActive());
}

// --- Sequences ---

TEST_F(TweenTest, SequencePlacesItemsOnOneTimeline) {
  Transform* t = NewObject();
  std::vector<std::pair<std::string, float>> events;
  // The returned callback runs long after mark has returned, so it copies the what pointer and
  // refers only to events, which lives as long as the test.
  auto mark = [&](const char* what) { return [&events, what] { events.push_back({what, Time::time()}); }; };
  SequenceRef seq = Tweens::NewSequence();
  // The timeline comes to: first move 0 to 1 s, second move 1 to 2 s, scale joined with it from 1
  // to 1.5 s, a gap up to 2.5 s, then the appended callback. The inserted callback at 0.5 s does
  // not shift anything.
  seq.Append(Tweens::LocalMove(t, {1, 0, 0}, 1).SetEase(Ease::Linear))
      .Append(Tweens::LocalMove(t, {1, 1, 0}, 1).SetEase(Ease::Linear))  // starts where the first ended
      .Join(Tweens::Scale(t, 3.0f, 0.5f).SetEase(Ease::Linear))
      .InsertCallback(0.5f, mark("insert"))
      .AppendInterval(0.5f)
      .AppendCallback(mark("append"))
      .OnComplete(mark("complete"));
  EXPECT_EQ(Tweens::Count(t), 0);  // the children belong to the sequence now
  // At 1.25 s the second move is a quarter done, so y is 0.25, and the scale is halfway through
  // its half second, so it is 2.
  Seconds(1.25f);
  ExpectNear(t->localPosition(), {1, 0.25f, 0}, 0.02f);
  ExpectNear(t->localScale(), {2, 2, 2}, 0.05f);
  Seconds(1.25f);
  ExpectNear(t->localPosition(), {1, 1, 0});
  ExpectNear(t->localScale(), {3, 3, 3});
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].first, "insert");
  // The recorded times are absolute, so they match timeline positions only because the sequence
  // starts when the test's clock is near zero.
  EXPECT_NEAR(events[0].second, 0.5f, 0.02f);
  EXPECT_EQ(events[1].first, "append");
  EXPECT_NEAR(events[1].second, 2.5f, 0.02f);
  EXPECT_EQ(events[2].first, "complete");
  EXPECT_FALSE(seq.isActive());
}

TEST_F(TweenTest, SequenceLoopsRewindOrRunBackwards) {
  struct Case {
    LoopType type;
    float at2_5, atEnd;  // x at 2.5 s and after both loops
  };
  // One pass takes 2 s, so 2.5 s is half a second into the second: Restart has come from 0 to 0.5,
  // and Yoyo has gone back from 2 to 1.5.
  const Case cases[] = {{LoopType::Restart, 0.5f, 2.0f}, {LoopType::Yoyo, 1.5f, 0.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.type));
    Transform* t = NewObject();
    int callbacks = 0;
    Tweens::NewSequence()
        .Append(Tweens::LocalMove(t, {1, 0, 0}, 1).SetEase(Ease::Linear))
        .Append(Tweens::LocalMove(t, {2, 0, 0}, 1).SetEase(Ease::Linear))
        .InsertCallback(1.0f, [&] { ++callbacks; })
        .SetLoops(2, c.type);
    Seconds(2.5f);
    EXPECT_NEAR(t->localPosition().x, c.at2_5, 0.02f);
    Seconds(1.5f);
    EXPECT_NEAR(t->localPosition().x, c.atEnd, kTol);
    EXPECT_EQ(callbacks, 2);  // once a pass, in either direction
  }
}

TEST_F(TweenTest, PulsingDotStopsWhenItsConditionEnds) {
  // Grows to 1.3 and back each 2 s while wanted; once not, settles at 1 and hides.
  Transform* dot = NewObject("Dot");
  bool wanted = true;
  int pulses = 0;
  // Declared before its callbacks are attached, because the step callback captures this handle by
  // reference to kill the sequence from inside.
  SequenceRef pulse = Tweens::NewSequence();
  pulse.Append(Tweens::Scale(dot, 1.3f, 1).SetEase(Ease::Linear))
      .Append(Tweens::Scale(dot, 1.0f, 1).SetEase(Ease::Linear))
      .SetLoops(-1)
      .OnStepComplete([&] {
        ++pulses;
        // The flag is read only at the end of a pass, so a pulse under way finishes first. The
        // sequence is killed before the settling tween is made, so the two do not both drive the
        // scale.
        if (!wanted) {
          pulse.Kill();
          Tweens::Scale(dot, 1.0f, 0.1f).OnComplete([&] { dot->gameObject()->SetActive(false); });
        }
      });
  Seconds(1);
  EXPECT_NEAR(dot->localScale().x, 1.3f, 0.01f);
  // At 3.5 s the second pulse is halfway down from 1.3 to 1.0, which is 1.15.
  Seconds(2.5f);
  EXPECT_NEAR(dot->localScale().x, 1.15f, 0.01f);
  wanted = false;
  // The second pulse ends after 0.5 s, and the settling tween needs 0.1 s of the other 0.2 before
  // it hides the dot. A count of 2 shows that no third pulse began.
  Seconds(0.5f + 0.2f);
  EXPECT_EQ(pulses, 2);
  EXPECT_FALSE(dot->gameObject()->activeSelf());
  EXPECT_NEAR(dot->localScale().x, 1.0f, kTol);
}
