/*
 * Drives a hold gauge with a simulated finger and checks how its fill and the car's mode affect
 * each other. Holding raises the fill from 0.1 to 0.9 and powers the car up; lifting drains it and
 * brings the car back to normal. The fixture prepares and activates the car before the gauge, and
 * touches are queued so that the next frame picks them up. Durations are measured by counting
 * frames at 60 per second, with a tolerance.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/player/PlayerHooks.h"
#include "game/player/PlayerProvider.h"
#include "game/player/PlayerState.h"
#include "game/player/input/HoldGauge.h"
#include "tests/support/SceneFixture.h"

using engine::Input;

namespace {

class Hold : public testing_support::SceneTest {
 protected:
  Hold() {
    // Hooks and input are static state shared by all tests in the process, so both are cleared
    // before the car is built.
    PlayerHooks::Clear();
    Input::Reset();
    Input::SetTouchSupported(true);
    world->system<engine::InputSystem>();
    auto* car = engine::GameObject::Create("Car");
    provider = car->AddComponent<PlayerProvider>();
    car->AddComponent<PlayerState>();
    provider->Prepare();
    provider->Init();

    auto* root = engine::GameObject::Create("HoldGauge");
    root->AddComponent<engine::ui::RectTransform>();
    auto* fill = engine::GameObject::Create("Fill");
    fill->AddComponent<engine::ui::RectTransform>();
    fill->AddComponent<engine::ui::Image>();
    fill->transform()->SetParent(root->transform(), false);
    auto* fillParts = fill->AddComponent<Korvane::ImageParts>();
    gauge = root->AddComponent<HoldGauge>();
    // The fill image has to be in place before Activate, after which the tests expect the fill at
    // its lower bound.
    gauge->fillArea = fillParts;
    provider->Activate();
    gauge->Activate();
  }
  ~Hold() override { Input::Reset(); }
  void Press() { Input::QueueTouch(0, Input::TouchAction::Down, {500.0f, 500.0f}); }
  void Lift() { Input::QueueTouch(0, Input::TouchAction::Up, {500.0f, 500.0f}); }
  /// Frames until the mode is `mode`, at most `limit`.
  int FramesUntil(PlayerState::Mode mode, int limit) {
    // The mode is checked after each frame, so the count starts at 1 even if the mode already
    // matched. Reaching the limit gives -1, which is why callers assert a result above 0.
    for (int i = 1; i <= limit; ++i) {
      Frames(1);
      if (provider->MyMode() == mode) return i;
    }
    return -1;
  }

  PlayerProvider* provider = nullptr;
  HoldGauge* gauge = nullptr;
};

TEST_F(Hold, StartsEmptyBetweenItsBoundsAndTheTouchDownFrameDoesNotFill) {
  EXPECT_FLOAT_EQ(gauge->minValue, 0.1f);
  EXPECT_FLOAT_EQ(gauge->maxValue, 0.9f);
  EXPECT_FLOAT_EQ(gauge->FillAmount(), 0.1f);
  EXPECT_TRUE(gauge->isActive);
  Press();
  // This frame delivers the touch; filling begins with the one after it.
  Frames(1);
  EXPECT_FLOAT_EQ(gauge->FillAmount(), 0.1f);
  Frames(1);
  EXPECT_GT(gauge->FillAmount(), 0.1f);
}

TEST_F(Hold, HoldingFillsToPowerUpAndReleasingDrainsBackToNormal) {
  Press();
  const int up = FramesUntil(PlayerState::Mode::PowerUp, 600);
  ASSERT_GT(up, 0);
  // 4.7 s is 282 frames, and the tolerance of 0.25 s allows 15 either way.
  EXPECT_NEAR(up / 60.0f, 4.7f, 0.25f);
  Lift();
  const int down = FramesUntil(PlayerState::Mode::Normal, 600);
  ASSERT_GT(down, 0);
  EXPECT_NEAR(down / 60.0f, 1.85f, 0.25f) << "a powered-up car drains faster";
  // One more second lets any remainder drain and shows that the fill rests at the lower bound, not
  // at 0.
  Frames(60);
  EXPECT_NEAR(gauge->FillAmount(), 0.1f, 1e-4f);
}

TEST_F(Hold, AFullGaugeDoesNotPowerUpAgainAndAnEmptyOneDoesNotTurnNormalAgain) {
  int powerUps = 0, normals = 0;
  provider->onPowerUpAction.Add([&] { ++powerUps; });
  provider->onBecomeNormalAction.Add([&] { ++normals; });
  Press();
  ASSERT_GT(FramesUntil(PlayerState::Mode::PowerUp, 600), 0);
  // Half a second more of holding shows the fill staying at the upper bound.
  Frames(30);
  ASSERT_NEAR(gauge->FillAmount(), 0.9f, 1e-4f);
  // The mode drops back while the gauge stays full (as a wall would do it): holding on must not
  // power the car up a second time.
  provider->BecomeNormal();
  Frames(120);
  EXPECT_EQ(powerUps, 1);
  EXPECT_EQ(provider->MyMode(), PlayerState::Mode::Normal);
  Lift();
  // Five seconds is ample for draining; the one normal event counted came from the direct
  // BecomeNormal call above.
  Frames(300);
  EXPECT_EQ(normals, 1) << "draining to empty in normal mode raises nothing more";
  EXPECT_NEAR(gauge->FillAmount(), 0.1f, 1e-4f);
}

TEST_F(Hold, ACrashOrTheGoalEmptiesAndStopsItAndAContinueRestartsIt) {
  Press();
  Frames(60);
  ASSERT_GT(gauge->FillAmount(), 0.2f);
  // The test speaks only to the car here; the gauge has to follow it without a call of its own.
  provider->Deactivate();
  EXPECT_FALSE(gauge->isActive);
  EXPECT_FLOAT_EQ(gauge->FillAmount(), 0.1f);
  Frames(30);
  EXPECT_FLOAT_EQ(gauge->FillAmount(), 0.1f) << "the finger is still down, but the gauge is stopped";
  provider->onReactivateAction.Add([] {});
  provider->Reactivate();
  EXPECT_TRUE(gauge->isActive);
  provider->OnGoal();
  EXPECT_FALSE(gauge->isActive);
}

}  // namespace
