/*
 * Feeds queued touches and mouse events to the operation observer and checks what it passes on to
 * the car's controller. The controller is replaced by one that records each report, and the state
 * part by one a test can set at will. A touch sets a base point, and later positions become
 * distances from it as shares of the screen width, doubled and limited to 1 either way. Reports
 * come from the per-frame reading while the car is operational, or from polling that is started
 * and stopped by hand.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "engine/scene/GameObject.h"
#include "game/player/input/PlayerOperationObserver.h"
#include "game/player/input/TapUtility.h"
#include "tests/support/SceneFixture.h"

using engine::Input;
using engine::Vector2;

namespace {

// Holds the arguments of one UpdateOperationState call, in their order.
struct Report {
  TouchInfo phase;
  Vector2 drag, sincePrev;
  float time;
};

// A controller that keeps what it is told, and a state part it can switch.
class RecordingProvider : public engine::Script<RecordingProvider, Korvane::ActorProvider> {
 public:
  // Every call adds one entry, so the number of reports is also the number of calls.
  void UpdateOperationState(TouchInfo t, Vector2 d, Vector2 p, float time) override {
    reports.push_back({t, d, p, time});
  }
  std::vector<Report> reports;
};
class SwitchableState : public engine::Script<SwitchableState, Korvane::ActorState> {
 public:
  // Writes the inherited field directly, so a test can jump to any state without playing through a
  // run.
  void Set(State s) { myState = s; }
};

class Observer : public testing_support::SceneTest {
 protected:
  Observer() {
    // With a width of 1080, a drag of 540 px comes out as exactly 1 after doubling.
    engine::Screen::SetSize(1080, 1920);
    Input::Reset();
    Input::SetTouchSupported(true);
    world->system<engine::InputSystem>();
    auto* car = engine::GameObject::Create("Car");
    provider = car->AddComponent<RecordingProvider>();
    state = car->AddComponent<SwitchableState>();
    state->Set(Korvane::ActorState::State::Operational);
    observer = car->AddComponent<Korvane::PlayerOperationObserver>();
    observer->Init(provider, Korvane::AdaptRatio::Width);
  }
  ~Observer() override { Input::Reset(); }
  void Touch(Input::TouchAction a, Vector2 p) { Input::QueueTouch(0, a, p); }

  RecordingProvider* provider = nullptr;
  SwitchableState* state = nullptr;
  Korvane::PlayerOperationObserver* observer = nullptr;
};

TEST_F(Observer, DragIsDoubledOverTheScreenWidthAndClamped) {
  EXPECT_EQ(observer->screenWidth, 1080.0f);
  EXPECT_EQ(observer->screenHeight, 1080.0f) << "both axes share one divisor";
  Touch(Input::TouchAction::Down, {300.0f, 400.0f});
  Frames(1);
  ASSERT_EQ(provider->reports.size(), 1u);
  EXPECT_EQ(provider->reports[0].phase, TouchInfo::Began);
  EXPECT_EQ(provider->reports[0].drag, Vector2(0.0f));
  EXPECT_EQ(provider->reports[0].time, 0.0f);

  // Drags are measured from the touch-down point (300, 400), not from the previous step: 270 px
  // left is 270 / 1080 * 2 = 0.5. The 1200 px of the second step would give 2.22 and is cut to 1.
  const struct {
    Vector2 to;
    Vector2 drag;
  } steps[] = {
      {{300.0f, 940.0f}, {0.0f, 1.0f}},   // 540 px up
      {{300.0f, 1600.0f}, {0.0f, 1.0f}},  // further stays at 1
      {{30.0f, 400.0f}, {-0.5f, 0.0f}},   // 270 px left
  };
  for (const auto& s : steps) {
    Touch(Input::TouchAction::Move, s.to);
    Frames(1);
    const Report& r = provider->reports.back();
    EXPECT_EQ(r.phase, TouchInfo::Moved);
    EXPECT_NEAR(r.drag.x, s.drag.x, 1e-5f);
    EXPECT_NEAR(r.drag.y, s.drag.y, 1e-5f);
  }
  EXPECT_NEAR(provider->reports.back().sincePrev.y, -1.0f, 1e-5f) << "1200 px down in one frame, clamped";
  // The touch-down frame counts as time 0, so three moves give three frames.
  EXPECT_NEAR(provider->reports.back().time, 3.0f / 60.0f, 1e-4f);
}

TEST_F(Observer, ANewTouchStartsAfreshAndLiftingZeroesTheDistances) {
  Touch(Input::TouchAction::Down, {100.0f, 100.0f});
  Frames(1);
  Touch(Input::TouchAction::Move, {400.0f, 100.0f});
  Frames(1);
  Touch(Input::TouchAction::Up, {400.0f, 100.0f});
  Frames(1);
  // Copied because later reports may move the vector's storage.
  const Report lifted = provider->reports.back();
  EXPECT_EQ(lifted.phase, TouchInfo::Ended);
  // The finger lifts 300 px from its start, which would read as 0.56 if the distance were kept.
  EXPECT_EQ(lifted.drag, Vector2(0.0f));
  EXPECT_GT(lifted.time, 0.0f) << "the hold time stays as it was";

  Touch(Input::TouchAction::Down, {800.0f, 800.0f});
  Frames(1);
  EXPECT_EQ(provider->reports.back().phase, TouchInfo::Began);
  EXPECT_EQ(provider->reports.back().time, 0.0f);
  // The base point is divided by the width but not doubled: 800 / 1080 is about 0.74 on both axes.
  EXPECT_EQ(observer->baseTouchPos, Vector2(800.0f / 1080.0f));
}

TEST_F(Observer, NothingIsSentWithoutAFingerOnCancelOrOutsideDriving) {
  Frames(3);
  EXPECT_TRUE(provider->reports.empty()) << "no finger";

  Touch(Input::TouchAction::Down, {10.0f, 10.0f});
  Frames(1);
  Touch(Input::TouchAction::Up, {10.0f, 10.0f});
  // The first of these frames reports the lift and the other three add nothing, which leaves Began
  // and Ended.
  Frames(4);
  ASSERT_EQ(provider->reports.size(), 2u) << "after lifting nothing more: Ended stays in force";

  Touch(Input::TouchAction::Down, {10.0f, 10.0f});
  Frames(1);
  Touch(Input::TouchAction::Cancel, {10.0f, 10.0f});
  Frames(1);
  EXPECT_EQ(provider->reports.size(), 3u) << "a cancelled touch is not reported";

  for (auto s : {Korvane::ActorState::State::Ignore, Korvane::ActorState::State::Goal}) {
    state->Set(s);
    Touch(Input::TouchAction::Down, {10.0f, 10.0f});
    Frames(2);
    // Lifting inside the loop lets the next state begin with a fresh touch.
    Touch(Input::TouchAction::Up, {10.0f, 10.0f});
    Frames(2);
    EXPECT_EQ(provider->reports.size(), 3u);
  }
}

TEST_F(Observer, MouseStandsInForTheFingerWithoutATouchScreen) {
  Input::SetTouchSupported(false);
  const std::pair<bool, TouchInfo> steps[] = {
      {true, TouchInfo::Began}, {true, TouchInfo::Moved}, {false, TouchInfo::Ended}};
  Input::QueueMouseMove({50.0f, 60.0f});
  for (auto [down, want] : steps) {
    // An event is queued only when the button changes. The second step queues none, so a button
    // held still counts as Moved.
    if (down != Input::GetMouseButton(0)) Input::QueueMouseButton(0, down);
    Frames(1);
    EXPECT_EQ(Korvane::TapUtility::GetTouchInfo(), want);
  }
  Frames(1);
  EXPECT_EQ(Korvane::TapUtility::GetTouchInfo(), TouchInfo::None);
  EXPECT_EQ(Korvane::TapUtility::GetTouchPosition(), Vector2(0.0f));
  EXPECT_EQ(Korvane::TapUtility::TouchPos, Vector2(0.0f));
}

TEST_F(Observer, PollingTakesATouchUnderWayAsItsStart) {
  Touch(Input::TouchAction::Down, {200.0f, 200.0f});
  Frames(1);
  Touch(Input::TouchAction::Move, {300.0f, 200.0f});
  Frames(1);
  state->Set(Korvane::ActorState::State::Ignore);  // the per-frame reading stays quiet
  provider->reports.clear();
  Touch(Input::TouchAction::Move, {400.0f, 200.0f});
  Frames(1);
  // Polling reports within the call itself, before another frame runs. It takes the finger's
  // present place, x = 400, as the base and not x = 200, where the finger went down.
  observer->StartTouchInfoCor();
  ASSERT_EQ(provider->reports.size(), 1u);
  EXPECT_EQ(provider->reports[0].phase, TouchInfo::Began);
  EXPECT_EQ(observer->baseTouchPos, Vector2(400.0f / 1080.0f, 200.0f / 1080.0f));
  Touch(Input::TouchAction::Move, {940.0f, 200.0f});
  // The state is still Ignore, so this report comes from polling alone: 540 px from the new base
  // gives 1.
  Frames(1);
  EXPECT_NEAR(provider->reports.back().drag.x, 1.0f, 1e-5f);
  observer->StopTouchInfoCor();
  // The count stays at two, the start and the one move, once polling has stopped.
  Frames(2);
  EXPECT_EQ(provider->reports.size(), 2u);
}

}  // namespace
