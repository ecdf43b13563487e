/*
 * Builds small UI trees by hand and checks two on-screen parts over simulated time: a gauge whose
 * fill moves towards a target, and a press-and-release hint that alternates two poses. Each
 * fixture attaches the component under test to the children it drives; a test then calls it, steps
 * time with Frames and reads back fill, alpha, scale or rotation. Expected values follow from 60
 * frames per second, so 0.1 s is six frames. The hint also depends on the saved level and the
 * tutorial flag, which must be set before it is activated.
 */
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/player/input/GaugeParts.h"
#include "game/player/input/TapAndHoldOperationViewer.h"
#include "game/stage/LevelManager.h"
#include "game/stage/StageManager.h"
#include "tests/persistence/PrefsFixture.h"

namespace {

engine::GameObject* UiObject(const char* name, engine::Transform* parent = nullptr) {
  auto* go = engine::GameObject::Create(name);
  go->AddComponent<engine::ui::RectTransform>();
  if (parent) go->transform()->SetParent(parent, false);
  return go;
}

class Gauge : public testing_support::SceneTest {
 protected:
  Gauge() {
    auto* root = UiObject("Gauge");
    auto* fill = UiObject("Fill", root->transform());
    fill->AddComponent<engine::ui::Image>();
    auto* fillParts = fill->AddComponent<Korvane::ImageParts>();
    gauge = root->AddComponent<Korvane::GaugeParts>();
    gauge->fillArea = fillParts;
    // Starts every gauge test from a known amount; the equal-target check below relies on it being
    // 0.
    gauge->UpdateFillAmount(0.0f);
  }
  Korvane::GaugeParts* gauge = nullptr;
};

TEST_F(Gauge, FillRunsFromTheFirstFrameAndReportsOneFrameAfterArriving) {
  int finished = 0;
  // Six frames cover 0.1 s, so each adds 0.1 to the fill: 0.3 after three frames, 0.6 after six,
  // and the callback on the seventh.
  gauge->UpdateFillAmount(0.6f, 0.1f, [&] { ++finished; });
  EXPECT_NEAR(gauge->FillAmount(), 0.0f, 1e-6f) << "the first step uses this frame's time, none yet";
  Frames(3);
  EXPECT_NEAR(gauge->FillAmount(), 0.6f * 3.0f / 6.0f, 1e-4f);
  Frames(3);
  EXPECT_NEAR(gauge->FillAmount(), 0.6f, 1e-5f);
  EXPECT_EQ(finished, 0);
  Frames(1);
  EXPECT_EQ(finished, 1);
  Frames(5);
  EXPECT_EQ(finished, 1);
}

TEST_F(Gauge, TargetsAreClampedEqualOnesIgnoredAndANewFillReplacesTheOld) {
  int calls = 0;
  gauge->UpdateFillAmount(0.0f, 0.1f, [&] { ++calls; });
  EXPECT_FALSE(gauge->IsFilling()) << "already there";
  // The target 3 is cut to 1, and 0.01 s is shorter than one frame, so the first frame arrives and
  // the second reports.
  gauge->UpdateFillAmount(3.0f, 0.0f, [&] { ++calls; });  // zero duration becomes 0.01 s
  Frames(1);
  EXPECT_FLOAT_EQ(gauge->FillAmount(), 1.0f);
  Frames(1);
  EXPECT_EQ(calls, 1);

  // The callbacks add 1, 10 and 100, so the final sum tells which ran: 101 is the first and third
  // without the second.
  gauge->UpdateFillAmount(0.0f, 1.0f, [&] { calls += 10; });
  // Only 0.1 s of a one-second fill has passed here, so it is still under way when the next call
  // replaces it.
  Frames(6);
  gauge->UpdateFillAmount(0.5f, 0.1f, [&] { calls += 100; });
  Frames(10);
  EXPECT_NEAR(gauge->FillAmount(), 0.5f, 1e-5f);
  EXPECT_EQ(calls, 101) << "the replaced fill never reports";
}

TEST_F(Gauge, InstantSettersUseTheBounds) {
  gauge->minValue = 0.1f;
  gauge->maxValue = 0.9f;
  // No frame runs between the setters and the checks, so both must take effect within the call.
  gauge->UpdateFullFillAmount();
  EXPECT_FLOAT_EQ(gauge->FillAmount(), 0.9f);
  gauge->ResetFillAmount();
  EXPECT_FLOAT_EQ(gauge->FillAmount(), 0.1f);
}

class Hint : public persistence_testing::PrefsTest {
 protected:
  Hint() {
    auto* root = UiObject("TapAndHold");
    // The hint starts hidden, so a later activeSelf check shows what Activate itself did.
    root->SetActive(false);
    auto* finger = UiObject("Finger", root->transform());
    finger->AddComponent<engine::ui::Image>();
    finger->AddComponent<Korvane::ImageParts>();
    auto* circle = UiObject("Circle", root->transform());
    circle->AddComponent<engine::ui::Image>();
    circle->AddComponent<Korvane::ImageParts>();
    for (const char* name : {"TapAndHoldText", "ReleaseText"}) {
      auto* t = UiObject(name, root->transform());
      t->AddComponent<engine::ui::Text>();
      t->AddComponent<Korvane::TextParts>();
    }
    viewer = root->AddComponent<TapAndHoldOperationViewer>();
  }
  void AtLevel(int level, bool tutorial) {
    // The level goes into the store before Init, so that the manager takes it up from there. A
    // test may call this again to change the conditions midway.
    PlayerPrefsManager::SaveEncryptedInt(LevelManager::Key, level);
    LevelManager::Instance()->Init();
    StageManager::Instance()->UpdateUseTutorial(tutorial);
  }
  engine::Transform* Part(const char* name) { return viewer->transform()->Find(name); }
  float Alpha(const char* name) { return Part(name)->gameObject()->GetComponent<engine::ui::Text>()->color().a; }

  TapAndHoldOperationViewer* viewer = nullptr;
};

TEST_F(Hint, PressAndReleasePosesAlternateEveryOneAndAHalfSeconds) {
  AtLevel(3, true);
  viewer->Activate();
  ASSERT_TRUE(viewer->gameObject()->activeSelf());
  EXPECT_TRUE(viewer->IsRunning());
  EXPECT_NEAR(Part("Finger")->localEulerAngles().x, 30.0f, 1e-3f);
  EXPECT_FLOAT_EQ(Alpha("TapAndHoldText"), 1.0f);
  EXPECT_FLOAT_EQ(Alpha("ReleaseText"), 0.4f);
  EXPECT_NEAR(Part("Circle")->localScale().x, 0.0f, 1e-4f);
  // 45 frames are 0.75 s, half of the 1.5 s press, hence a scale near 0.5.
  Frames(45);
  EXPECT_NEAR(Part("Circle")->localScale().x, 0.5f, 0.05f) << "the circle grows over the press";
  Frames(46);  // past 1.5 s
  EXPECT_NEAR(Part("Finger")->localEulerAngles().x, 0.0f, 1e-3f);
  EXPECT_FLOAT_EQ(Alpha("TapAndHoldText"), 0.4f);
  EXPECT_FLOAT_EQ(Alpha("ReleaseText"), 1.0f);
  EXPECT_FALSE(Part("Circle")->gameObject()->GetComponent<engine::ui::Image>()->enabled());
  // This makes 181 frames since activation, one past the full 180-frame cycle.
  Frames(90);
  EXPECT_NEAR(Part("Finger")->localEulerAngles().x, 30.0f, 1e-3f) << "the next cycle";
}

TEST_F(Hint, AfterItsRepeatsItFadesOutAndHidesItself) {
  AtLevel(1, false);
  viewer->repeatCount = 1;
  viewer->Activate();
  Frames(181);  // one cycle of 3 s
  EXPECT_TRUE(viewer->gameObject()->activeSelf());
  // Half a second into the fade, the text that ended the cycle at alpha 1 is near 0.5; the next 32
  // frames take it past a full second.
  Frames(30);
  EXPECT_NEAR(Alpha("ReleaseText"), 0.5f, 0.06f);
  Frames(32);
  EXPECT_FALSE(viewer->gameObject()->activeSelf());
  EXPECT_FALSE(viewer->IsRunning());
}

TEST_F(Hint, TheTutorialLevelKeepsItHidden) {
  // Hiding needs both conditions: level 3 with the tutorial on still shows the hint in the first
  // Hint test.
  AtLevel(0, true);
  viewer->Activate();
  EXPECT_FALSE(viewer->gameObject()->activeSelf());
  EXPECT_FALSE(viewer->IsRunning());
  AtLevel(0, false);
  viewer->Activate();
  EXPECT_TRUE(viewer->IsRunning()) << "level 0 without the tutorial shows the hint";
}

}  // namespace
