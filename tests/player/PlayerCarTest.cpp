/*
 * Drives the car that PlayerCar::Create builds, tuning included, along the fixture's road.
 * MakeTunedCar fills the same members as the fixture's MakeCar, so Touch and the event counters
 * work on it unchanged.
 */
#include "engine/audio/AudioSource.h"
#include "game/player/PlayerCar.h"
#include "tests/player/PlayerFixture.h"

namespace player_testing {
namespace {

class PlayerCarTest : public PlayerTest {
 protected:
  // Call BuildRoad first, with at least four floors, since the car is placed on floors[3]. Events
  // are watched before Prepare so that nothing raised during the setup is missed.
  void MakeTunedCar() {
    engine::GameObject* go = PlayerCar::Create(floors[3]->MyWorldPos() + Vector3(0, 0.05f, 0));
    car = go->GetComponent<PlayerProvider>();
    mover = go->GetComponent<PlayerMover>();
    body = go->GetComponent<engine::Rigidbody>();
    events.Watch(car);
    car->Prepare();
    car->Init();
    Frames(2);
    car->Activate();
  }
};

TEST_F(PlayerCarTest, TheCarIsResponsiveAndStopsWithinAFloor) {
  BuildRoad(60);
  MakeTunedCar();
  ASSERT_EQ(car->name(), "Player");
  ASSERT_EQ(car->CurrentFloor(), floors[3]);

  Touch(TouchInfo::Began);
  int frames = 0;
  // The cap of 600 frames keeps a car that never speeds up from looping forever; it then fails the
  // time check. At 60 frames a second, 0.34 allows 20 frames.
  while (mover->CurrentSpeedRate() < 0.5f && frames < 600) {
    Frames(1);
    ++frames;
  }
  // Half speed within a third of a second, full speed after the push duration.
  EXPECT_LT(frames / 60.0f, 0.34f);
  Frames(static_cast<int>(PlayerCar::kPushDuration * 60.0f));
  EXPECT_FLOAT_EQ(mover->CurrentSpeedRate(), 1.0f);

  const float z0 = car->MyWorldPos().z;
  Touch(TouchInfo::Ended);
  Frames(90);
  const float braking = car->MyWorldPos().z - z0;
  EXPECT_EQ(mover->CurrentSpeed(), 0.0f);
  // Visible but short: more than half a floor, less than one (floors are 3 deep).
  EXPECT_GT(braking, 1.5f);
  EXPECT_LT(braking, 3.0f);
  EXPECT_EQ(events.endBrakeStop, 1);
  EXPECT_EQ(events.deactivate, 0);
}

TEST_F(PlayerCarTest, TheEngineSoundRunsWhileDrivingAndStopsAtACrash) {
  BuildRoad(12);
  MakeTunedCar();
  engine::AudioSource* engineSound = mover->engineSound.get();
  ASSERT_NE(engineSound, nullptr);
  // The sound is switched through its game object, so activeSelf tells whether it runs.
  EXPECT_FALSE(engineSound->gameObject()->activeSelf());
  Touch(TouchInfo::Began);
  EXPECT_TRUE(engineSound->gameObject()->activeSelf());
  Frames(30);
  EXPECT_GT(engineSound->pitch(), mover->engineSoundOffset);
  car->OnCrashedWall();
  EXPECT_FALSE(engineSound->gameObject()->activeSelf());
}

}  // namespace
}  // namespace player_testing
