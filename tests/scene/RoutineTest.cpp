/*
 * Checks coroutines and named calls on scripts: when each one resumes, and what stops it. A Runner
 * logs what happened with the frame number, so a test starts routines or invokes, steps the world
 * with SceneTest::Frames and compares the log. Scaled waits, real-time waits, fixed steps and end
 * of frame are told apart by the frame on which their line appears. Where nothing should be left
 * running, the scheduler's live count is checked as well. The last test overlaps several routines
 * to show that their locals stay separate.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Script.h"
#include "tests/support/SceneFixture.h"

using namespace engine;

namespace {

class Runner : public Script<Runner> {
 public:
  std::vector<std::string> log;
  int counter = 0;

  // Ties strings to methods. Invoke, SendMessage and CallHandler find Tick and Add by these names,
  // so a method not added here cannot be reached that way.
  static void DeclareHandlers(Handlers<Runner>& h) {
    h.Add("Tick", &Runner::Tick);
    h.Add("Add", &Runner::Add);
  }
  void Tick() { log.push_back("tick@" + std::to_string(Time::frameCount())); }
  void Add(int n) { counter += n; }

  Routine WaitScaled(double seconds) {
    // Logged before the first wait, so a test can see that the body starts inside StartCoroutine.
    log.push_back("begin");
    co_await WaitForSeconds(seconds);
    log.push_back("scaled@" + std::to_string(Time::frameCount()));
  }
  Routine WaitReal(double seconds) {
    co_await WaitForSecondsRealtime(seconds);
    log.push_back("real@" + std::to_string(Time::frameCount()));
  }
  // A routine that waits n frames. The fixture's Frames, which steps the world, is a different
  // function, hence the SceneTest:: prefix in many tests.
  Routine Frames(int n) {
    for (int i = 0; i < n; ++i) {
      co_await NextFrame{};
      log.push_back("frame@" + std::to_string(Time::frameCount()));
    }
  }
  Routine Inner() {
    log.push_back("inner.begin");
    co_await NextFrame{};
    log.push_back("inner.end@" + std::to_string(Time::frameCount()));
  }
  Routine Outer() {
    log.push_back("outer.begin");
    // Starts Inner and suspends this routine until Inner has finished, so the two logs nest.
    co_await Inner();
    log.push_back("outer.end@" + std::to_string(Time::frameCount()));
  }
  Routine Fixed() {
    co_await WaitForFixedUpdate{};
    // Read at the moment of resuming, to prove that the routine continues inside the fixed step
    // and not later in the frame.
    log.push_back(std::string("fixed inFixed=") + (Time::inFixedTimeStep() ? "1" : "0"));
  }
  Routine EndOfFrame() {
    co_await WaitForEndOfFrame{};
    log.push_back("end@" + std::to_string(Time::frameCount()));
  }
  Routine Until(bool* flag) {
    // The lambda copies the pointer, not the bool, so the flag must outlive the wait and a later
    // change to it is seen.
    co_await WaitUntil([flag] { return *flag; });
    log.push_back("until@" + std::to_string(Time::frameCount()));
  }
  Routine StopSelf() {
    log.push_back("stop-self");
    // An ordinary call: control comes back and runs on to the next co_await. The stop takes effect
    // there, as the routine is never resumed.
    StopAllCoroutines();
    co_await NextFrame{};
    log.push_back("after-stop");  // never reached
  }
};

class RoutineTest : public testing_support::SceneTest {
 protected:
  // Initialised after the SceneTest base is built, and anew for each test, so every test has its
  // own runner with an empty log.
  Runner* runner = GameObject::Create("runner")->AddComponent<Runner>();
};

TEST_F(RoutineTest, RunsAtOnceUpToTheFirstWait) {
  runner->StartCoroutine(runner->WaitScaled(1.0));
  EXPECT_EQ(runner->log, std::vector<std::string>{"begin"});
}

struct ScaledCase {
  float timeScale;
  double seconds;
  int expectedFrame;  // frame on which it resumes; 0 = never within 3000 frames
};

class ScaledWaitTest : public RoutineTest, public testing::WithParamInterface<ScaledCase> {};

TEST_P(ScaledWaitTest, ResumesWhenScaledTimeHasPassed) {
  const ScaledCase& c = GetParam();
  Time::setTimeScale(c.timeScale);
  runner->StartCoroutine(runner->WaitScaled(c.seconds));
  // Same length in real time, running beside the scaled wait, so one run shows that only the
  // scaled one reacts to the time scale.
  runner->StartCoroutine(runner->WaitReal(c.seconds));
  // The slowest case that ends needs 600 frames, so 3000 leaves ample room before a wait counts as
  // never ending.
  SceneTest::Frames(3000);
  std::string expected = c.expectedFrame ? "scaled@" + std::to_string(c.expectedFrame) : "";
  bool found = false;
  for (auto& l : runner->log) found |= l == expected;
  if (c.expectedFrame)
    EXPECT_TRUE(found) << "log has no " << expected;
  else
    EXPECT_EQ(std::count_if(runner->log.begin(), runner->log.end(), [](auto& l) { return l.rfind("scaled", 0) == 0; }),
              0);
  // Real-time waits ignore the time scale: 60 frames a second.
  int realFrame = std::max(1, static_cast<int>(std::ceil(c.seconds * 60.0 - 1e-6)));
  // For 0.5 s the frame is 30; the small subtraction keeps rounding noise from lifting it to 31.
  // For 0 s the result would be 0, and max makes it 1, as a wait ends on the next frame at the
  // earliest.
  std::string real = "real@" + std::to_string(realFrame);
  EXPECT_NE(std::find(runner->log.begin(), runner->log.end(), real), runner->log.end()) << real;
}

// The expected frame is seconds * 60 / scale, for example 0.5 * 60 / 0.05 = 600.
INSTANTIATE_TEST_SUITE_P(TimeScales, ScaledWaitTest,
                         testing::Values(ScaledCase{1.0f, 0.5, 30},    // 30 frames of 1/60
                                         ScaledCase{0.05f, 0.5, 600},  // twenty times slower
                                         ScaledCase{0.0f, 0.5, 0},     // frozen: never
                                         ScaledCase{1.0f, 0.0, 1}));   // a zero wait still ends next frame

TEST_F(RoutineTest, FrameWaitsResumeOncePerFrameAfterUpdate) {
  runner->StartCoroutine(runner->Frames(3));
  SceneTest::Frames(5);
  EXPECT_EQ(runner->log, (std::vector<std::string>{"frame@1", "frame@2", "frame@3"}));
}

TEST_F(RoutineTest, AwaitedRoutineRunsToItsEndFirst) {
  runner->StartCoroutine(runner->Outer());
  EXPECT_EQ(runner->log, (std::vector<std::string>{"outer.begin", "inner.begin"}));
  SceneTest::Frames(2);
  // Inner's end and Outer's continuation share frame 1: returning to the awaiting routine costs no
  // extra frame.
  EXPECT_EQ(runner->log, (std::vector<std::string>{"outer.begin", "inner.begin", "inner.end@1", "outer.end@1"}));
  EXPECT_EQ(world->scheduler().liveCount(), 0u);
}

TEST_F(RoutineTest, FixedEndOfFrameAndConditionWaits) {
  bool flag = false;
  runner->StartCoroutine(runner->Fixed());
  runner->StartCoroutine(runner->EndOfFrame());
  runner->StartCoroutine(runner->Until(&flag));
  SceneTest::Frames(1);  // no fixed step yet
  EXPECT_EQ(runner->log, (std::vector<std::string>{"end@1"}));
  // Time reaches 0.033 s and passes the first fixed step at 0.02, which releases the Fixed
  // routine. Until still waits because the flag is false.
  SceneTest::Frames(1);
  EXPECT_EQ(runner->log.back(), "fixed inFixed=1");
  flag = true;
  SceneTest::Frames(1);
  EXPECT_EQ(runner->log.back(), "until@3");
}

TEST_F(RoutineTest, DeactivationStopsRoutinesAndRefusesNewOnes) {
  runner->StartCoroutine(runner->Frames(10));
  SceneTest::Frames(1);
  runner->gameObject()->SetActive(false);
  // Checked before another frame runs: deactivation drops the routines at once, not at the next
  // step.
  EXPECT_EQ(world->scheduler().liveCount(), 0u);
  runner->gameObject()->SetActive(true);
  SceneTest::Frames(3);
  EXPECT_EQ(runner->log, (std::vector<std::string>{"frame@1"})) << "a stopped routine does not come back";

  LogCapture capture;
  runner->gameObject()->SetActive(false);
  // On an inactive object StartCoroutine logs one error and returns a handle that tests false.
  RoutineHandle h = runner->StartCoroutine(runner->Frames(1));
  EXPECT_FALSE(h);
  EXPECT_EQ(capture.Count(LogLevel::Error), 1);
}

TEST_F(RoutineTest, StopByHandleAndFromInside) {
  RoutineHandle h = runner->StartCoroutine(runner->Frames(10));
  runner->StopCoroutine(h);
  runner->StopCoroutine(h);  // twice is harmless
  runner->StartCoroutine(runner->StopSelf());
  SceneTest::Frames(3);
  EXPECT_EQ(runner->log, (std::vector<std::string>{"stop-self"}));
  EXPECT_EQ(world->scheduler().liveCount(), 0u);
}

TEST_F(RoutineTest, DestroyStopsRoutinesAndInvokes) {
  runner->StartCoroutine(runner->Frames(10));
  runner->InvokeRepeating("Tick", 0.1f, 0.1f);
  Object::Destroy(runner->gameObject());
  // The object goes at the end of the first of these frames, so runner must not be used after
  // this. The check therefore goes through the world's scheduler.
  SceneTest::Frames(30);
  EXPECT_EQ(world->scheduler().liveCount(), 0u);
}

TEST_F(RoutineTest, InvokeCallsHandlersByNameAfterScaledDelay) {
  runner->Invoke("Tick", 0.1f);     // 6 frames
  runner->Invoke("Missing", 0.1f);  // silently nothing
  EXPECT_TRUE(runner->IsInvoking("Tick"));
  SceneTest::Frames(10);
  EXPECT_EQ(runner->log, (std::vector<std::string>{"tick@6"}));
  // Without a name it asks about any pending call, so this also shows that the unknown "Missing"
  // was dropped when it fell due.
  EXPECT_FALSE(runner->IsInvoking());
}

TEST_F(RoutineTest, InvokeRepeatingUntilCancelled) {
  runner->InvokeRepeating("Tick", 0.0f, 0.5f);
  SceneTest::Frames(61);
  // Due times are 0, 0.5 and 1.0 s, counted from the call. The first can only run on frame 1, but
  // the next still comes at 30, not 31, so the late start does not shift the series.
  EXPECT_EQ(runner->log, (std::vector<std::string>{"tick@1", "tick@30", "tick@60"}));
  runner->CancelInvoke("Tick");
  // The next tick would have been at frame 90, well within these frames.
  SceneTest::Frames(60);
  EXPECT_EQ(runner->log.size(), 3u);
}

TEST_F(RoutineTest, InvokeGoesOnWhileDisabledAndInactive) {
  runner->Invoke("Tick", 0.1f);
  runner->setEnabled(false);
  // Unlike coroutines, a pending Invoke survives both the disabled component and the inactive
  // object, and keeps its due time.
  runner->gameObject()->SetActive(false);
  SceneTest::Frames(10);
  EXPECT_EQ(runner->log, (std::vector<std::string>{"tick@6"}));
}

TEST_F(RoutineTest, InvokeUnderTimeScaleZeroWaits) {
  Time::setTimeScale(0.0f);
  runner->Invoke("Tick", 0.1f);
  // Two real seconds pass but no game time, so the call stays pending and is not lost. Once the
  // scale is back it needs 6 of the 10 frames.
  SceneTest::Frames(120);
  EXPECT_TRUE(runner->log.empty());
  Time::setTimeScale(1.0f);
  SceneTest::Frames(10);
  EXPECT_EQ(runner->log.size(), 1u);
}

TEST_F(RoutineTest, HandlersByNameWithAndWithoutArgument) {
  runner->gameObject()->SendMessage("Add", std::any(5));
  // The default int is 0, so the counter stays at 5.
  runner->gameObject()->SendMessage("Add");  // no argument: a default value
  runner->gameObject()->SendMessage("Nobody");
  EXPECT_EQ(runner->counter, 5);
  EXPECT_TRUE(runner->CallHandler("Tick"));
  EXPECT_FALSE(runner->CallHandler("Nobody"));
  LogCapture capture;
  // A string does not fit Add's int parameter: the counter is left alone and one warning is
  // logged.
  runner->gameObject()->SendMessage("Add", std::any(std::string("five")));
  EXPECT_EQ(runner->counter, 5);
  EXPECT_EQ(capture.Count(LogLevel::Warning), 1);
}

class Tally : public Script<Tally> {
 public:
  std::vector<std::string> log;
  // Locals live in the routine's frame; a frame handed out twice would mix two tallies.
  Routine Count(char name, int frames) {
    int sum = 0;
    for (int i = 1; i <= frames; ++i) {
      // Added before the wait, so a routine of n frames logs 1 + ... + n on the nth frame after
      // its start.
      sum += i;
      co_await NextFrame{};
    }
    log.push_back(std::string(1, name) + "=" + std::to_string(sum));
  }
};

TEST_F(RoutineTest, RoutinesStartedAsOthersEndKeepTheirOwnLocals) {
  auto* tally = GameObject::Create("tally")->AddComponent<Tally>();
  tally->StartCoroutine(tally->Count('a', 2));
  tally->StartCoroutine(tally->Count('b', 6));
  Frames(3);  // a has ended; its frame is free
  tally->StartCoroutine(tally->Count('c', 4));
  tally->StartCoroutine(tally->Count('d', 1));
  Frames(2);  // d has ended
  tally->StartCoroutine(tally->Count('e', 3));
  Frames(6);
  // Counted from the first start, a ends on frame 2, d on 4, b on 6, c on 7 and e on 8, which
  // gives the order. The sums match only if b and c kept their locals while others ended and
  // started around them, for example b = 1 + ... + 6 = 21.
  EXPECT_EQ(tally->log, (std::vector<std::string>{"a=3", "d=1", "b=21", "c=10", "e=6"}));
}

}  // namespace

