/*
 * Checks the tutorial's forced stop, the zone before it that can make the stop needless, and the
 * hints along the road. Trigger callbacks are called directly with the car's collider, so the
 * tests need no physics or positions, while the finger goes through the input queue and takes
 * effect on the next frame. The stop and the zone are linked by a pointer, through which the zone
 * can disarm the stop. Time scale is global and is put back after each test.
 */
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Light.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/ui/Image.h"
#include "game/player/PlayerHooks.h"
#include "game/player/tutorial/PrevCover.h"
#include "game/player/tutorial/TutorialSpot.h"
#include "game/player/tutorial/TutorialTimeStop.h"
#include "tests/support/SceneFixture.h"

using engine::Input;

namespace {

// The stop point and the stretch before it, met by a car (a collider tagged "Player") and a finger.
class TutorialStopTest : public testing_support::SceneTest {
 protected:
  TutorialStopTest() {
    Input::Reset();
    Input::SetTouchSupported(true);
    world->system<engine::InputSystem>();
    light = engine::GameObject::Create("Directional Light")->AddComponent<engine::Light>();
    // Full intensity is the starting value that the first test expects back after the stop.
    light->setIntensity(1.0f);
    auto* stopObject = engine::GameObject::Create("TimeStop");
    stopObject->AddComponent<engine::BoxCollider>()->setIsTrigger(true);
    stop = stopObject->AddComponent<TutorialTimeStop>();
    auto* coverObject = engine::GameObject::Create("PrevCover");
    coverObject->AddComponent<engine::BoxCollider>()->setIsTrigger(true);
    cover = coverObject->AddComponent<PrevCover>();
    cover->timerStop = stop;
    auto* carObject = engine::GameObject::Create("Car");
    carObject->setTag("Player");
    car = carObject->AddComponent<engine::BoxCollider>();
  }
  ~TutorialStopTest() override {
    Input::Reset();
    // The time scale outlives the scene; a test that ended during a stop would otherwise leave
    // time standing for the tests after it.
    engine::Time::setTimeScale(1.0f);
  }
  void Press() { Input::QueueTouch(0, Input::TouchAction::Down, {500.0f, 500.0f}); }
  void Lift() { Input::QueueTouch(0, Input::TouchAction::Up, {500.0f, 500.0f}); }
  // The stop is armed as long as its collider is enabled, since a disabled one can no longer be
  // entered.
  bool StopArmed() const { return stop->GetComponent<engine::Collider>()->enabled(); }

  engine::Light* light = nullptr;
  TutorialTimeStop* stop = nullptr;
  PrevCover* cover = nullptr;
  engine::Collider* car = nullptr;
};

TEST_F(TutorialStopTest, HeldThroughTheStopTimeStandsAndTheSceneDarkensUntilTheLift) {
  Press();
  // The second frame takes the touch past its first moment, so it counts as being held.
  Frames(2);
  stop->OnTriggerEnter(car);
  EXPECT_FALSE(StopArmed()) << "the stop acts once";
  Frames(30);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
  EXPECT_FLOAT_EQ(light->intensity(), 0.0f);
  EXPECT_TRUE(stop->IsStopping());
  // Two more seconds show that the stop has no time limit of its own.
  Frames(120);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f) << "as long as the finger stays down";
  Lift();
  Frames(1);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f) << "at once on the lift";
  // Time returns in a single frame, but the light is given half a second to come back before it is
  // checked.
  Frames(30);
  EXPECT_FLOAT_EQ(light->intensity(), 1.0f);
  EXPECT_FALSE(stop->IsStopping());
}

TEST_F(TutorialStopTest, ArrivingWithoutAFingerGoesOnAtOnce) {
  stop->OnTriggerEnter(car);
  Frames(1);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  EXPECT_FALSE(stop->IsStopping());
}

TEST_F(TutorialStopTest, HoldingAndLiftingBeforeTheStopMakesItNeedless) {
  Press();
  Frames(2);
  // The zone needs to see both gestures in turn: this call meets the held finger, and the one
  // after the lift completes the pair and clears canUse.
  cover->OnTriggerStay(car);
  EXPECT_TRUE(cover->isMove);
  EXPECT_TRUE(stop->canUse) << "holding alone is half the lesson";
  Lift();
  Frames(1);
  cover->OnTriggerStay(car);
  EXPECT_FALSE(stop->canUse);
  EXPECT_FALSE(StopArmed());
  // The same hold through the stop brought time to a standstill in the first test; here it must
  // change nothing.
  Press();
  Frames(2);
  stop->OnTriggerEnter(car);
  Frames(30);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f) << "the player who has shown both gestures never sees the stop";
}

// The title shows the tutorial's road: its hints stay out of sight until the run is under way.
TEST_F(TutorialStopTest, TheRoadsHintsShowOnlyOnceARunIsUnderWay) {
  bool playing = false;
  // The hook captures a local variable by reference, so changing playing later changes its answer
  // without setting the hook again.
  PlayerHooks::isPlayingGame = [&] { return playing; };
  auto* spot = engine::GameObject::Create("Spot")->AddComponent<TutorialSpot>();
  for (int i = 0; i < 4; ++i) {
    auto* image = engine::GameObject::Create("Hint")->AddComponent<engine::ui::Image>();
    image->transform()->SetParent(spot->transform(), false);
    // The order of insertion gives the index that IsLit takes.
    spot->imageList.emplace_back(image);
  }
  Frames(1);
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(spot->IsLit(i)) << "on the title, hint " << i;
  playing = true;
  Frames(1);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(spot->IsLit(i)) << "in the run, hint " << i;
  // The hook must not outlive the local it refers to. The checks above are EXPECTs, which do not
  // leave the test early on failure, so this line is still reached.
  PlayerHooks::Clear();
}

}  // namespace
