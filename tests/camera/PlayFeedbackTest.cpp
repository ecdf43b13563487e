// The warning to a standing car and the hit-pause of a crash, on a car and a camera framed as in
// the game's scene.

#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "game/core/TimeController.h"
#include "game/localization/Localization.h"
#include "game/player/PlayerHooks.h"
#include "game/player/PlayerProvider.h"
#include "game/player/PlayerState.h"
#include "game/player/feedback/CrashHitPause.h"
#include "game/player/feedback/StandingWarning.h"
#include "game/presentation/camera/CameraProvider.h"
#include "game/presentation/camera/TargetTrackingCamera.h"
#include "game/ui/UITip.h"
#include "tests/persistence/PrefsFixture.h"

namespace {

constexpr const char* kWarning = "Keep driving! The camera is catching up";

class PlayFeedback : public persistence_testing::PrefsTest {
 protected:
  PlayFeedback() {
    PlayerHooks::Clear();
    Localization::Instance()->SetLocale(LocaleCode::en_US);
    Localization::Instance()->ClearDic();
    Localization::Instance()->Init();
    auto* car = engine::GameObject::Create("Car");
    provider = car->AddComponent<PlayerProvider>();
    car->AddComponent<PlayerState>();
    provider->Prepare();
    provider->Init();

    auto* go = engine::GameObject::Create("Main Camera");
    go->setTag("MainCamera");
    go->AddComponent<engine::Camera>()->setFieldOfView(60.0f);
    go->transform()->setPosition({0.0f, 22.5f, -8.65f});
    go->transform()->setEulerAngles({56.0f, 0.0f, 0.0f});
    go->AddComponent<Korvane::CameraProvider>();
    camera = go->AddComponent<Korvane::TargetTrackingCamera>();
    camera->trackType = Korvane::TargetTracker::TrackType::DiffSync;
    camera->isSyncDirection = false;
    camera->UpdateIsTrack(true);

    auto* feedback = engine::GameObject::Create("PlayFeedback");
    warning = feedback->AddComponent<StandingWarning>();
    Frames(1);
  }
  ~PlayFeedback() override { PlayerHooks::Clear(); }

  bool TipShows(const char* text) {
    UITip* tip = UITip::Peek();
    return tip && tip->tipObject() && tip->tipObject()->activeSelf() && tip->tipText() &&
           tip->tipText()->text() == text;
  }

  PlayerProvider* provider = nullptr;
  Korvane::TargetTrackingCamera* camera = nullptr;
  StandingWarning* warning = nullptr;
};

TEST_F(PlayFeedback, AStandingCarIsWarnedSecondsBeforeTheCameraLeavesItBehind) {
  provider->Activate();
  int frame = 0, firstWarned = -1;
  while (!camera->isGameOver && frame < 60 * 60) {
    Frames(1);
    ++frame;
    if (firstWarned < 0 && warning->IsShowing()) {
      firstWarned = frame;
      EXPECT_TRUE(TipShows(kWarning));
    }
    // Put up again before the tip's two seconds run out: it never blinks off while standing.
    if (firstWarned >= 0 && !camera->isGameOver) {
      ASSERT_TRUE(TipShows(kWarning)) << "frame " << frame;
    }
  }
  ASSERT_TRUE(camera->isGameOver);
  ASSERT_GT(firstWarned, 0);
  // The framing gives a standing car about 14 s; the warning comes with at least 4 s to go and
  // not in the first seconds of a stop at a street.
  EXPECT_GT(frame, 60 * 12);
  EXPECT_GE(frame - firstWarned, 60 * 4);
  EXPECT_GT(firstWarned, 60 * 5);
  // Out of action, the car is no longer warned, and only our line was taken down.
  Frames(1);
  EXPECT_FALSE(warning->IsShowing());
  EXPECT_FALSE(TipShows(kWarning));
}

TEST_F(PlayFeedback, TheWarningLeavesWithTheStopAndSparesAnotherTip) {
  provider->Activate();
  while (!warning->IsShowing() && !camera->isGameOver) Frames(1);
  ASSERT_TRUE(warning->IsShowing());
  provider->Deactivate();  // a crash: no longer a standing car
  Frames(1);
  EXPECT_FALSE(warning->IsShowing());
  EXPECT_FALSE(TipShows(kWarning));

  // A tip of someone else's, shown while the warning was up, stays when the warning goes.
  provider->Reactivate();
  camera->Reactivate();
  provider->Activate();
  while (!warning->IsShowing() && !camera->isGameOver) Frames(1);
  ASSERT_TRUE(warning->IsShowing());
  UITip::Instance()->Show("The video couldn't play");
  provider->Deactivate();
  Frames(1);
  EXPECT_TRUE(TipShows("The video couldn't play"));
}

class CrashPause : public testing_support::SceneTest {
 protected:
  CrashPause() {
    PlayerHooks::Clear();
    engine::GameObject::Create("TimeController")->AddComponent<Korvane::TimeController>();
    auto* car = engine::GameObject::Create("Car");
    provider = car->AddComponent<PlayerProvider>();
    car->AddComponent<PlayerState>();
    engine::GameObject::Create("PlayFeedback")->AddComponent<CrashHitPause>();
    Frames(1);
  }
  ~CrashPause() override {
    PlayerHooks::Clear();
    engine::Time::setTimeScale(1.0f);
  }
  PlayerProvider* provider = nullptr;
};

TEST_F(CrashPause, ACrashNearlyStopsTheGameAndEasesBackInAFewFrames) {
  provider->onCrashedObstacleAction();
  for (int i = 0; i < 4; ++i) {
    Frames(1);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), CrashHitPause::kHitTimeScale) << "held, frame " << i;
  }
  Frames(5);
  const float middle = engine::Time::timeScale();
  EXPECT_GT(middle, CrashHitPause::kHitTimeScale);
  EXPECT_LT(middle, 1.0f);
  Frames(6);  // 0.25 s of real time have passed
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  // A second crash of the same run (after a continue) pauses again.
  provider->onCrashedObstacleAction();
  Frames(1);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), CrashHitPause::kHitTimeScale);
}

TEST_F(CrashPause, APaceSetByTheTutorialIsLeftAlone) {
  Korvane::TimeController::Instance()->UpdateTimeScale(Korvane::TimeController::kMinimumTimeScale);
  provider->onCrashedObstacleAction();
  Frames(30);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), Korvane::TimeController::kMinimumTimeScale);
}

}  // namespace
