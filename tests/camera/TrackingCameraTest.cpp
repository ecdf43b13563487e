/*
 * Puts a camera above and behind a car that never drives and steps frames to see when the camera
 * moves. Activating the car lets the camera creep forward until the car has sunk to the bottom of
 * the picture, which ends the run; a crash and the goal stop this, and a continue starts it again.
 * The end of the run is counted through the global game-over hook.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "game/player/PlayerHooks.h"
#include "game/player/PlayerProvider.h"
#include "game/player/PlayerState.h"
#include "game/presentation/camera/CameraFunction.h"
#include "game/presentation/camera/CameraProvider.h"
#include "game/presentation/camera/TargetTrackingCamera.h"
#include "tests/support/SceneFixture.h"

namespace {

// A car with only its controller and state: it stands still, which is what the camera's
// approach is about.
class TrackingCamera : public testing_support::SceneTest {
 protected:
  TrackingCamera() {
    PlayerHooks::Clear();
    // The hook is global and captures this fixture, so the destructor clears it; left in place it
    // would point at a destroyed object.
    PlayerHooks::gameOver = [this] { ++gameOvers; };
    auto* car = engine::GameObject::Create("Car");
    provider = car->AddComponent<PlayerProvider>();
    car->AddComponent<PlayerState>();
    provider->Prepare();
    provider->Init();

    auto* go = engine::GameObject::Create("Main Camera");
    go->setTag("MainCamera");
    auto* cam = go->AddComponent<engine::Camera>();
    cam->setFieldOfView(50.0f);
    // With the car at the origin, this position becomes the rest offset, diffPos, from which the
    // later z values are measured.
    go->transform()->setPosition({0.0f, 9.0f, -9.0f});
    go->transform()->setEulerAngles({40.0f, 0.0f, 0.0f});
    go->AddComponent<Korvane::CameraProvider>();
    camera = go->AddComponent<Korvane::TargetTrackingCamera>();
    camera->trackType = Korvane::TargetTracker::TrackType::DiffSync;
    camera->isSyncDirection = false;
    camera->UpdateIsTrack(true);
    Frames(1);
  }
  ~TrackingCamera() override { PlayerHooks::Clear(); }
  float CarViewportY() { return engine::Camera::main()->WorldToViewportPoint(provider->MyWorldPos()).y; }

  PlayerProvider* provider = nullptr;
  Korvane::TargetTrackingCamera* camera = nullptr;
  int gameOvers = 0;
};

TEST_F(TrackingCamera, RegistersItselfAndTakesItsRestOffsetFromTheCar) {
  EXPECT_EQ(Korvane::CameraProvider::Instance()->Tracker(), camera);
  EXPECT_EQ(camera->Target(), provider->transform());
  EXPECT_EQ(camera->diffPos, engine::Vector3(0.0f, 9.0f, -9.0f));
  Frames(60);
  EXPECT_EQ(camera->transform()->position(), engine::Vector3(0.0f, 9.0f, -9.0f))
      << "no run: a standing car is not followed";
}

TEST_F(TrackingCamera, AStandingCarIsCaughtUpWithAndLeftBehindEndsTheRun) {
  provider->Activate();
  ASSERT_EQ(provider->MyState(), Korvane::ActorState::State::Operational);
  Frames(60);
  EXPECT_GT(camera->transform()->position().z, -9.0f) << "the camera creeps forward";
  int frames = 0;
  // The cap of 7200 frames, two minutes, turns a camera that never gets there into a failed
  // assertion instead of an endless loop.
  while (!camera->isGameOver && frames < 60 * 120) {
    Frames(1);
    ++frames;
  }
  ASSERT_TRUE(camera->isGameOver);
  // Viewport y is 0 at the bottom edge and 1 at the top, so the car is in the lowest tenth or
  // below the picture.
  EXPECT_LT(CarViewportY(), 0.1f);
  EXPECT_EQ(provider->MyState(), Korvane::ActorState::State::Ignore) << "the car is put out of action";
  EXPECT_TRUE(camera->GetComponent<Korvane::Shake>()->isShaking);
  // The hook follows about a second after the end: not yet at 55 frames (0.92 s), once by 65 (1.08
  // s).
  Frames(55);
  EXPECT_EQ(gameOvers, 0);
  Frames(10);
  EXPECT_EQ(gameOvers, 1);
}

TEST_F(TrackingCamera, ACrashStopsFollowingShortlyAfterAndAContinuePutsItBackBehind) {
  provider->Activate();
  provider->Deactivate();
  // A crash ends the approach at once, but tracking runs on for a moment and is off within four
  // frames.
  EXPECT_FALSE(camera->isApproach);
  EXPECT_TRUE(camera->playTracking);
  Frames(4);
  EXPECT_FALSE(camera->playTracking);

  camera->Reactivate();
  EXPECT_TRUE(camera->playTracking && camera->isApproach && !camera->isGameOver);
  EXPECT_NEAR(camera->transform()->position().z, -12.0f, 1e-4f) << "three units behind its rest";
}

TEST_F(TrackingCamera, WhileWaitingForTheFirstTouchOnlyACameraFarBehindMoves) {
  provider->Activate();
  provider->Deactivate();
  Frames(4);
  // The car model puts the camera back on a continue.
  provider->onReactivateAction.Add(camera, &Korvane::TargetTrackingCamera::Reactivate);
  provider->Reactivate();  // the car waits for a touch, in its grace time
  ASSERT_TRUE(provider->IsPlayerInReactiveState());
  const float back = camera->transform()->position().z;
  Frames(30);
  EXPECT_GT(camera->transform()->position().z, back) << "3 units back is far: it approaches";
  camera->transform()->setPosition({0.0f, 9.0f, -9.1f});  // inside the lag margin
  Frames(30);
  EXPECT_FLOAT_EQ(camera->transform()->position().z, -9.1f);
}

TEST_F(TrackingCamera, TheGoalEndsFollowingForGood) {
  provider->Activate();
  camera->OnGoal();
  // Without the goal, 60 frames are enough to move the camera off z -9 for an active, standing
  // car.
  Frames(600);
  EXPECT_FALSE(camera->isGameOver);
  EXPECT_EQ(camera->transform()->position(), engine::Vector3(0.0f, 9.0f, -9.0f));
}

}  // namespace
