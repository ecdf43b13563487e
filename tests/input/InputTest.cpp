// Touch phases, the mouse and keys as frames see them, and the scripted finger.

#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Screen.h"
#include "tests/support/SceneFixture.h"

namespace {

using engine::Input;
using engine::TouchPhase;
using engine::Vector2;
using Action = Input::TouchAction;

// Input keeps static state, so it is reset on both sides of each test. The 540x960 screen is half
// the 1080x1920 reference in both directions, and the scaled positions expected below depend on
// that.
class InputTest : public testing_support::SceneTest {
 protected:
  InputTest() {
    Input::Reset();
    engine::Screen::SetSize(540, 960);
  }
  ~InputTest() override { Input::Reset(); }
};

struct TouchStep {
  std::vector<std::pair<Action, Vector2>> events;  // queued before the frame
  int count;                                       // touches seen in the frame
  TouchPhase phase;                                // of touch 0 when count > 0
  Vector2 delta;
};

TEST_F(InputTest, TouchPhasesFollowTheFinger) {
  // Each delta is measured from the position in the frame before: (10, 20) to (15, 26) gives (5,
  // 6), and lifting at (16, 26) gives (1, 0). A move to the same point counts as Stationary. An
  // ended touch is still listed for the frame that reports Ended and is gone in the next.
  const std::vector<TouchStep> steps = {
      {{{Action::Down, {10, 20}}}, 1, TouchPhase::Began, {0, 0}},
      {{}, 1, TouchPhase::Stationary, {0, 0}},
      {{{Action::Move, {15, 26}}}, 1, TouchPhase::Moved, {5, 6}},
      {{{Action::Move, {15, 26}}}, 1, TouchPhase::Stationary, {0, 0}},
      {{{Action::Up, {16, 26}}}, 1, TouchPhase::Ended, {1, 0}},
      {{}, 0, TouchPhase::Canceled, {0, 0}},
      // A tap within one frame: began now, ended in the next frame.
      {{{Action::Down, {50, 50}}, {Action::Up, {50, 50}}}, 1, TouchPhase::Began, {0, 0}},
      {{}, 1, TouchPhase::Ended, {0, 0}},
      {{}, 0, TouchPhase::Canceled, {0, 0}},
  };
  for (size_t i = 0; i < steps.size(); ++i) {
    for (auto& [action, pos] : steps[i].events) Input::QueueTouch(7, action, pos);
    Input::NewFrame(1.0f / 60.0f);
    ASSERT_EQ(Input::touchCount(), steps[i].count) << "frame " << i;
    // Rows with no touches carry a phase and delta only to fill the struct; they are not compared.
    if (steps[i].count == 0) continue;
    engine::Touch t = Input::GetTouch(0);
    EXPECT_EQ(t.fingerId, 7);
    EXPECT_EQ(t.phase, steps[i].phase) << "frame " << i;
    EXPECT_EQ(t.deltaPosition, steps[i].delta) << "frame " << i;
  }
}

TEST_F(InputTest, MouseButtonsAndKeysReportEdgesOncePerFrame) {
  Input::QueueMouseMove({100, 200});
  Input::QueueMouseButton(0, true);
  Input::QueueKey(engine::KeyCode::Space, true);
  Input::NewFrame(0.016f);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_FALSE(Input::GetMouseButton(1));
  EXPECT_TRUE(Input::GetKeyDown(engine::KeyCode::Space));
  EXPECT_EQ(Input::mousePosition(), engine::Vector3(100, 200, 0));

  // A frame with no new events clears the down edge but keeps the button and the key held.
  Input::NewFrame(0.016f);
  EXPECT_FALSE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_TRUE(Input::GetKey(engine::KeyCode::Space));
  EXPECT_FALSE(Input::GetKeyDown(engine::KeyCode::Space));

  // Released and pressed again between two frames: the release shows first, the press a frame later.
  Input::QueueMouseButton(0, false);
  Input::QueueMouseButton(0, true);
  Input::NewFrame(0.016f);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  // The button reads as not held in this frame, although the second press is already queued.
  EXPECT_FALSE(Input::GetMouseButton(0));
  Input::NewFrame(0.016f);
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
  EXPECT_TRUE(Input::GetMouseButton(0));
}

TEST_F(InputTest, LosingFocusCancelsTouchesAndReleasesButtons) {
  Input::QueueTouch(0, Action::Down, {1, 1});
  Input::QueueMouseButton(0, true);
  Input::QueueKey(engine::KeyCode::Space, true);
  Input::NewFrame(0.016f);
  Input::CancelAll();
  // The cancellation becomes visible with the next frame: the touch stays listed once more as
  // Canceled, and the frame after that drops it.
  Input::NewFrame(0.016f);
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  EXPECT_FALSE(Input::GetKey(engine::KeyCode::Space));
  Input::NewFrame(0.016f);
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, GetTouchOutOfRangeIsHarmless) {
  // No touch exists in this test, so index 0 is out of range just as -1 is; both give a touch
  // whose phase is Canceled.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
  EXPECT_EQ(Input::GetTouch(-1).phase, TouchPhase::Canceled);
}

TEST_F(InputTest, ScriptParsesAndRejectsBadEntries) {
  std::vector<engine::InputScriptEntry> out;
  // The entries are given in reverse order, frame 9 before frame 3, to show that parsing sorts
  // them.
  ASSERT_TRUE(engine::InputScript::Parse(
      R"([{"frame": 9, "touch": "up", "x": 540, "y": 300}, {"frame": 3, "touch": "down", "x": 540.5, "y": 300}])", "a.json",
      out));
  ASSERT_EQ(out.size(), 2u);
  EXPECT_EQ(out[0].frame, 3);  // ordered by frame
  EXPECT_EQ(out[0].action, engine::InputScriptEntry::Action::Down);
  EXPECT_FLOAT_EQ(out[0].x, 540.5f);

  // The numbers probe the limits: 2147483648 is one above the largest 32-bit int, and
  // 18446744073709551615 is the largest unsigned 64-bit value, which would turn into -1 if it were
  // narrowed. 1e300 fits a double and fails the pixel bound, while 1e400 fits no double and fails
  // as JSON. The last case has a good first entry, so its error must name entry 1, counted from 0.
  const std::pair<const char*, const char*> bad[] = {
      {"{", "bad.json: not valid JSON"},
      {R"({"frame": 1})", "bad.json: expected a list of touch entries"},
      {R"([{"frame": -1, "touch": "down", "x": 0, "y": 0}])",
       "bad.json: entry 0: \"frame\" must be a whole number from 0 to 2147483647"},
      {R"([{"frame": 2147483648, "touch": "down", "x": 0, "y": 0}])",
       "bad.json: entry 0: \"frame\" must be a whole number from 0 to 2147483647"},
      {R"([{"frame": 18446744073709551615, "touch": "down", "x": 0, "y": 0}])",
       "bad.json: entry 0: \"frame\" must be a whole number from 0 to 2147483647"},
      {R"([{"frame": 1, "touch": "down", "x": 1e300, "y": 0}])",
       "bad.json: entry 0: \"x\" and \"y\" must be numbers within 1000000 pixels"},
      {R"([{"frame": 1, "touch": "down", "x": 0, "y": 1e400}])", "bad.json: not valid JSON"},
      {R"([[[[[[1]]]]]])", "bad.json: expected a list of touch entries"},
      {R"([{"frame": 1, "touch": "tap", "x": 0, "y": 0}])",
       "bad.json: entry 0: \"touch\" must be \"down\", \"up\" or \"move\""},
      {R"([{"frame": 1, "touch": "down", "x": 0, "y": 0}, {"frame": 2, "touch": "up", "x": "a", "y": 0}])",
       "bad.json: entry 1: \"x\" and \"y\" must be numbers within 1000000 pixels"},
  };
  for (const auto& [text, line] : bad) {
    // A new capture for each case keeps an earlier case's error from satisfying this one.
    engine::LogCapture log;
    // Starts with the two good entries, so clearing the list or appending part of a bad script
    // would both be noticed.
    std::vector<engine::InputScriptEntry> kept = out;
    EXPECT_FALSE(engine::InputScript::Parse(text, "bad.json", kept)) << text;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, line)) << text;
    EXPECT_EQ(kept, out) << "a failed parse leaves the list as it was";
  }
}

TEST_F(InputTest, ScriptedFingerPressesTheMouseAtScaledPositions) {
  auto& input = world->system<engine::InputSystem>();
  // Positions are in reference pixels and are halved on this screen, so the move to (540, 960)
  // puts the mouse at (270, 480).
  input.Play({{2, engine::InputScriptEntry::Action::Down, 1080, 1920},
              {4, engine::InputScriptEntry::Action::Move, 540, 960},
              {5, engine::InputScriptEntry::Action::Up, 540, 960}});
  std::vector<bool> held;
  // Counts from 1 to match the script's frame numbers: an entry for frame 2 is visible once the
  // second frame has run.
  for (int f = 1; f <= 6; ++f) {
    Frames(1);
    held.push_back(Input::GetMouseButton(0));
    if (f == 2) {
      EXPECT_TRUE(Input::GetMouseButtonDown(0));
      EXPECT_EQ(Input::mousePosition(), engine::Vector3(540, 960, 0)) << "1080x1920 reference maps onto 540x960";
    }
    if (f == 4) {
      EXPECT_EQ(Input::mousePosition(), engine::Vector3(270, 480, 0));
    }
    if (f == 5) {
      EXPECT_TRUE(Input::GetMouseButtonUp(0));
    }
  }
  // Held covers frames 2 to 4; frame 5 shows the release edge and already reads as not held.
  EXPECT_EQ(held, (std::vector<bool>{false, true, true, true, false, false}));
}

TEST_F(InputTest, RecordingReplaysTheSameRun) {
  const std::string file = ::testing::TempDir() + "recorded_input.json";
  {
    auto& input = world->system<engine::InputSystem>();
    input.StartRecording(file);
    Input::QueueMouseMove({100, 50});
    Input::QueueMouseButton(0, true);
    Frames(1);
    Frames(1);
    Input::QueueMouseMove({120, 60});
    Frames(1);
    Input::QueueMouseButton(0, false);
    Frames(1);
    Input::QueueKey(engine::KeyCode::Space, true);  // the space bar is the finger too
    Frames(2);
    Input::QueueKey(engine::KeyCode::Space, false);
    Frames(1);
    // The file is read back below, so the recording must be finished successfully first.
    ASSERT_TRUE(input.FinishRecording());
  }
  std::vector<engine::InputScriptEntry> recorded;
  ASSERT_TRUE(engine::InputScript::Load(file, recorded));
  using A = engine::InputScriptEntry::Action;
  // Entries are in reference pixels, twice the screen position: (100, 50) becomes (200, 100).
  // Frames 2 and 6 change nothing and leave no entry. The space bar presses where the pointer last
  // was, at (240, 120), and its two held frames put the release at frame 7.
  const std::vector<engine::InputScriptEntry> expected = {
      {1, A::Down, 200, 100}, {3, A::Move, 240, 120}, {4, A::Up, 240, 120}, {5, A::Down, 240, 120}, {7, A::Up, 240, 120}};
  EXPECT_EQ(recorded, expected);

  // Replaying in a fresh world and recording again gives the same file.
  Input::Reset();
  // Input and time are static and outlive the world, so both are reset before the new one is
  // built; otherwise the replay would start from the first run's state.
  engine::Time::Reset();
  world = std::make_unique<engine::World>();
  auto& replay = world->system<engine::InputSystem>();
  replay.Play(recorded);
  replay.StartRecording("");
  // Eight frames run one past the last entry, the release at frame 7, so an extra event after it
  // would show up as well.
  Frames(8);
  EXPECT_EQ(replay.recorded(), expected);
}

TEST_F(InputTest, AScriptLargerThanAnyRunIsRefusedWithoutReadingItAll) {
  engine::LogCapture log;
  std::vector<engine::InputScriptEntry> out;
  // An endless device: read only up to the bound.
  EXPECT_FALSE(engine::InputScript::Load("/dev/zero", out));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "/dev/zero: the input script is larger than 64 MB"));
}

TEST_F(InputTest, MissingScriptFileIsReported) {
  engine::LogCapture log;
  std::vector<engine::InputScriptEntry> out;
  // The caller gets false, and the log line starts with the path, so the user can tell which
  // script failed to open.
  EXPECT_FALSE(engine::InputScript::Load("/nonexistent/x.json", out));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "/nonexistent/x.json: cannot open the input script"));
}

}  // namespace
