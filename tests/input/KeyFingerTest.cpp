// The space bar holds the same finger as the mouse: the game, the recorder and a replay see one
// finger, held while either holds it, at a fixed point of the road when the space bar drives.

#include <gtest/gtest.h>

#include <vector>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/input/KeyFinger.h"
#include "engine/input/Screen.h"
#include "engine/scene/Time.h"
#include "tests/support/SceneFixture.h"

namespace {

using engine::Input;
using engine::KeyFinger;
using engine::Vector2;

class KeyFingerTest : public testing_support::SceneTest {
 protected:
  KeyFingerTest() {
    Input::Reset();
    Input::SetTouchSupported(false);
    engine::Screen::SetSize(540, 960);  // half the reference: the space point is (270, 380)
  }
  ~KeyFingerTest() override {
    Input::Reset();
    Input::SetTouchSupported(false);
  }
};

enum class Ev { SpaceDown, SpaceUp, MouseDown, MouseUp, Move };
struct Step {
  std::vector<std::pair<Ev, Vector2>> events;  // before the frame
  bool held;
  Vector2 at;
};

void Feed(KeyFinger& f, const Step& s) {
  for (auto [ev, p] : s.events) {
    switch (ev) {
      case Ev::SpaceDown: f.Space(true); break;
      case Ev::SpaceUp: f.Space(false); break;
      case Ev::MouseDown: f.MouseButton(true, p); break;
      case Ev::MouseUp: f.MouseButton(false, p); break;
      case Ev::Move: f.MouseMove(p); break;
    }
  }
}

const std::vector<Step>& Tour() {
  static const std::vector<Step> steps = {
      {{{Ev::Move, {10, 10}}}, false, {10, 10}},
      {{{Ev::SpaceDown, {}}}, true, {270, 380}},          // the space point, not the pointer
      {{{Ev::Move, {400, 900}}}, true, {270, 380}},       // the pointer wandering does not drag it
      {{{Ev::MouseDown, {400, 900}}}, true, {270, 380}},  // both down: still one finger
      {{{Ev::SpaceUp, {}}}, true, {270, 380}},            // the mouse still holds it
      {{{Ev::MouseUp, {400, 900}}}, false, {400, 900}},
      {{{Ev::MouseDown, {100, 200}}}, true, {100, 200}},
      {{{Ev::SpaceDown, {}}, {Ev::MouseUp, {100, 200}}}, true, {100, 200}},  // space takes over
      {{{Ev::SpaceUp, {}}}, false, {100, 200}},
  };
  return steps;
}

TEST_F(KeyFingerTest, SpaceAndMouseHoldOneFingerThatRecordsAndReplays) {
  std::vector<bool> held;
  std::vector<Vector2> at;
  auto& input = world->system<engine::InputSystem>();
  input.StartRecording("");
  KeyFinger finger;
  for (size_t i = 0; i < Tour().size(); ++i) {
    Feed(finger, Tour()[i]);
    Frames(1);
    held.push_back(Input::GetMouseButton(0));
    at.emplace_back(Input::mousePosition());
    EXPECT_EQ(held.back(), Tour()[i].held) << "frame " << i;
    EXPECT_EQ(finger.down(), Tour()[i].held) << "frame " << i;
    if (Tour()[i].held) {
      EXPECT_EQ(at.back(), Tour()[i].at) << "frame " << i;
    }
  }
  std::vector<engine::InputScriptEntry> recorded = input.recorded();
  ASSERT_FALSE(recorded.empty());
  // The space point lands on the reference screen's road, below the title's hint.
  EXPECT_EQ(recorded[0].action, engine::InputScriptEntry::Action::Down);
  EXPECT_FLOAT_EQ(recorded[0].x, 540.0f);
  EXPECT_FLOAT_EQ(recorded[0].y, 760.0f);

  Input::Reset();
  engine::Time::Reset();
  world = std::make_unique<engine::World>();
  auto& replay = world->system<engine::InputSystem>();
  replay.Play(recorded);
  for (size_t i = 0; i < Tour().size(); ++i) {
    Frames(1);
    EXPECT_EQ(Input::GetMouseButton(0), held[i]) << "replayed frame " << i;
    if (held[i]) {
      EXPECT_EQ(Vector2(Input::mousePosition()), at[i]) << "replayed frame " << i;
    }
  }
}

TEST_F(KeyFingerTest, OnATouchScreenTheSpaceBarIsATouch) {
  Input::SetTouchSupported(true);
  KeyFinger finger;
  finger.Space(true);
  Input::NewFrame(1.0f / 60.0f);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, engine::TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(270, 380));
  EXPECT_FALSE(Input::GetMouseButton(0));
  finger.Space(false);
  Input::NewFrame(1.0f / 60.0f);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, engine::TouchPhase::Ended);
}

TEST_F(KeyFingerTest, AfterFocusLossTheNextPressStartsAFreshFinger) {
  KeyFinger finger;
  finger.Space(true);
  Input::NewFrame(1.0f / 60.0f);
  Input::CancelAll();
  finger.Release();
  Input::NewFrame(1.0f / 60.0f);
  EXPECT_FALSE(Input::GetMouseButton(0));
  // The key came up while the window was away; pressing again must press again.
  finger.Space(true);
  Input::NewFrame(1.0f / 60.0f);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
}

}  // namespace
