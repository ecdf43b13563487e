/*
 * Drives a car along a row of test floors and checks how its speed, pitch, current floor and
 * physics body react to touches, crashes, landings and power-ups. A test that needs the car calls
 * BuildRoad before MakeCar, sends touches, steps frames, and reads the outcome from the mover, the
 * body or the counters in events. Tests that loop over cases put a new world in place and empty
 * the floor list after each round, so that the next BuildRoad does not add to floors of the old
 * one.
 */
#include <cmath>

#include "game/scoring/ScoreManager.h"
#include "game/stage/LevelManager.h"
#include "tests/player/PlayerFixture.h"

namespace player_testing {
namespace {

class PlayerMoverTest : public PlayerTest {};

TEST_F(PlayerMoverTest, TouchAndLiftRestartTheCurveFromTheSpeedOfThatMoment) {
  BuildRoad(30);
  MakeCar();
  Touch(TouchInfo::Began);
  DriveUntilRate(0.3f);
  const float atTouch = mover->CurrentSpeed();
  Touch(TouchInfo::Ended);
  Frames(1);
  Touch(TouchInfo::Began);
  // One step into the new push: near the speed of the touch, not back at 0.
  Frames(1);
  EXPECT_GT(mover->CurrentSpeed(), atTouch * 0.8f);

  DriveUntilRate(0.7f);
  const float atLift = mover->CurrentSpeed();
  Touch(TouchInfo::Ended);
  // Two lifts so far: the short one after the first push and this one.
  EXPECT_EQ(events.brake, 2);
  Frames(1);
  EXPECT_LT(mover->CurrentSpeed(), atLift);
  EXPECT_GT(mover->CurrentSpeed(), atLift * 0.8f);
  EXPECT_TRUE(mover->IsBraking());
  EXPECT_TRUE(mover->HasBraked());
}

TEST_F(PlayerMoverTest, BrakingEndsOnceAtStandstillAndTheNextTouchEndsItMoving) {
  BuildRoad(30);
  MakeCar();
  Touch(TouchInfo::Began);
  DriveUntilRate(1.0f);
  EXPECT_EQ(events.endBrakeMove, 1);  // the first touch-down
  Touch(TouchInfo::Ended);
  Frames(60);  // 0.5 s of braking and then some
  // Compared exactly, because braking has to end at 0 and not just come close to it.
  EXPECT_EQ(mover->CurrentSpeed(), 0.0f);
  EXPECT_EQ(events.endBrakeStop, 1);
  EXPECT_FALSE(mover->IsBraking());

  Touch(TouchInfo::Began);
  Touch(TouchInfo::Ended);
  Touch(TouchInfo::Began);
  // The first touch-down counted one, and the two touches just sent add one each. No frame runs
  // between them, so the car cannot reach standstill again and the stop count stays at 1.
  EXPECT_EQ(events.endBrakeMove, 3);
  EXPECT_EQ(events.endBrakeStop, 1);
}

TEST_F(PlayerMoverTest, BrakingInTheAirTakesASecondLonger) {
  BuildRoad(60);
  MakeCar();
  Touch(TouchInfo::Began);
  DriveUntilRate(1.0f);
  // Without gravity the car keeps its height, and without floors it loses contact. Twenty frames,
  // about 0.33 s, are long enough for that to count as being in the air.
  body->setUseGravity(false);
  for (size_t i = 0; i < floors.size(); ++i) floors[i]->gameObject()->SetActive(false);
  Frames(20);
  ASSERT_TRUE(car->IsAir());
  Touch(TouchInfo::Ended);
  int steps = 0;
  // The limit of 500 frames makes a car that never stops fail the check below instead of hanging
  // the test.
  while (mover->CurrentSpeed() > 0.0f && steps < 500) {
    Frames(1);
    ++steps;
  }
  // 1.5 s of 50 fixed steps a second (frames of 1/60 s run 5 steps in 6 frames).
  EXPECT_NEAR(steps / 60.0f, 1.5f, 0.05f);
}

TEST_F(PlayerMoverTest, DistanceScoreIsPaidEveryTwoWholeUnitsAndNotAfterTheGoal) {
  LevelManager::Instance()->UseLevel(6);  // the seventh level: 7 points a payment
  BuildRoad(30);
  MakeCar(3);
  Touch(TouchInfo::Ended);
  // With no gravity and a kinematic body, the car is only where stepTo puts it.
  body->setUseGravity(false);
  body->setIsKinematic(true);
  ScoreManager* score = ScoreManager::Instance();
  score->CurrentScore = 0;
  auto stepTo = [&](float z) {
    body->setPosition({0.0f, 0.05f, z});
    // The fixed step is set to the length of a frame, so each position gets its own physics step
    // and none is passed over.
    engine::Time::setFixedDeltaTime(1.0f / 60.0f);
    Frames(1);
  };
  // Steps of 0.4 run from 0.1 to 10.9. The limit of 10.95 leaves room for rounding, and the extra
  // call after the loop makes sure of the last position.
  for (float z = 0.1f; z <= 10.95f; z += 0.4f) stepTo(z);
  stepTo(10.9f);
  // Floor 3 sits at z = 0, so the car started at 0: 10.9 units forward are five payments.
  EXPECT_EQ(score->CurrentScore, 5 * 7);

  car->OnGoal();
  const int atGoal = score->CurrentScore;
  // Going on to 20 passes five more two-unit marks (12, 14, 16, 18 and 20), none of which may pay.
  for (float z = 11.0f; z <= 20.0f; z += 0.5f) stepTo(z);
  EXPECT_EQ(score->CurrentScore, atGoal);
}

TEST_F(PlayerMoverTest, PitchIsClampedToFortyDegreesEachWay) {
  struct Case {
    float pitch, expected;
  };
  // The first two cases lie beyond a limit on either side. The third lies within it and must come
  // through unchanged.
  for (const Case c : {Case{-50.0f, -40.0f}, Case{50.0f, 40.0f}, Case{-30.0f, -30.0f}}) {
    SCOPED_TRACE(c.pitch);
    BuildRoad(12);
    MakeCar();
    body->setIsKinematic(true);
    body->setRotation(engine::Quat::Euler(c.pitch, 0.0f, 0.0f));
    Touch(TouchInfo::Ended);
    Frames(2);
    float pitch = car->transform()->eulerAngles().x;
    // The angle can be read as 0 to 360, so a pitch of -40 comes back as 320 and is brought back
    // to -40 here.
    if (pitch > 180.0f) pitch -= 360.0f;
    EXPECT_NEAR(pitch, c.expected, 0.01f);
    world = std::make_unique<engine::World>();
    floors.clear();
  }
}

TEST_F(PlayerMoverTest, PowerUpCruiseHoldsFullSpeedUntilTheRateFallsBelowEightyPercent) {
  BuildRoad(80);
  MakeCar();
  Touch(TouchInfo::Began);
  DriveUntilRate(0.85f);
  car->PowerUp();
  Frames(1);
  EXPECT_FALSE(mover->IsMaxSpeed());  // between 0.8 and 0.9 nothing changes
  DriveUntilRate(0.95f);
  Frames(2);
  EXPECT_TRUE(mover->IsMaxSpeed());

  Touch(TouchInfo::Ended);
  // Braking from full speed over 0.5 s: above 0.8 for the first few steps, still cruising.
  Frames(2);
  EXPECT_GT(mover->CurrentSpeedRate(), 0.8f);
  EXPECT_TRUE(mover->IsMaxSpeed());
  // Waits for the rate to drop under 0.8, for 60 frames at most. The two frames after it give the
  // mover time to react.
  for (int i = 0; i < 60 && mover->CurrentSpeedRate() >= 0.8f; ++i) Frames(1);
  Frames(2);
  EXPECT_FALSE(mover->IsMaxSpeed());
}

TEST_F(PlayerMoverTest, DrivingHandsTheCarFromFloorToFloor) {
  BuildRoad(30);
  MakeCar(3);
  ASSERT_EQ(mover->CurrentFloor(), floors[3]);
  Touch(TouchInfo::Began);
  Frames(180);
  const float z = car->transform()->position().z;
  ASSERT_GT(z, 15.0f);
  BaseFloor* current = mover->CurrentFloor();
  ASSERT_NE(current, nullptr);
  // A floor is left once the car is past the far edge of the floor after it (1.5 floors ahead of
  // its centre); every one before the current floor is passed.
  EXPECT_LE(current->MyWorldPos().z, z);
  // One and a half floors of 3 units make 4.5. The extra 0.3 allows for the distance covered
  // before the change is noticed.
  EXPECT_LT(z - current->MyWorldPos().z, 4.5f + 0.3f);
  for (BaseFloor* f : floors) {
    if (f == current) break;
    // Floors with a negative z lie behind the starting floor. The car never drove over them, so
    // nothing is expected of their flag.
    if (f->MyWorldPos().z >= 0.0f) {
      EXPECT_TRUE(f->IsPassed) << f->name();
    }
  }
  EXPECT_FALSE(current->IsPassed);
}

TEST_F(PlayerMoverTest, SkipFloorJumpsAheadButNeverBackToAPassedFloor) {
  BuildRoad(20);
  MakeCar(3);
  mover->SkipFloor(floors[8]);
  EXPECT_EQ(mover->CurrentFloor(), floors[8]);
  EXPECT_TRUE(floors[3]->IsPassed);
  // Floor 3 was marked as passed by the first skip, so this call must leave the car on floor 8.
  mover->SkipFloor(floors[3]);
  EXPECT_EQ(mover->CurrentFloor(), floors[8]);
}

TEST_F(PlayerMoverTest, KnockBackFollowsTheObstacleAtRestAndTheCarAtFullSpeed) {
  struct Case {
    float speedRate;
    Vector3 expected;
  };
  for (const Case c : {Case{0.0f, {1, 0, 0}}, Case{1.0f, {0, 0, 1}}}) {
    SCOPED_TRACE(c.speedRate);
    BuildRoad(12);
    MakeCar();
    Korvane::MapObject* opp = MakeObstacle({10, 0, 0}, {1, 0, 0});
    mover->Deactivate(opp, c.speedRate);
    Frames(1);
    const Vector3 v = body->velocity();
    // Height is dropped so that an upward throw does not count. A dot product above 0.9 allows
    // about 26 degrees off the expected heading.
    const Vector3 flat = engine::V3::Normalize({v.x, 0.0f, v.z});
    EXPECT_GT(engine::V3::Dot(flat, c.expected), 0.9f);
    EXPECT_EQ(body->constraints(), engine::RigidbodyConstraints::None);
    world = std::make_unique<engine::World>();
    floors.clear();
  }
}

TEST_F(PlayerMoverTest, LandingTakesTheFloorsPitchAndStopsTheFall) {
  BuildRoad(12);
  MakeCar(3);
  // Floor and car get different pitches, so the -12 checked below can only have come from the
  // floor.
  floors[3]->transform()->setRotation(engine::Quat::Euler(-12.0f, 0.0f, 0.0f));
  body->setRotation(engine::Quat::Euler(25.0f, 0.0f, 0.0f));
  body->setVelocity({0.0f, -4.0f, 2.0f});
  mover->Jump();
  mover->Land();
  float pitch = car->transform()->eulerAngles().x;
  if (pitch > 180.0f) pitch -= 360.0f;
  EXPECT_NEAR(pitch, -12.0f, 0.01f);
  EXPECT_EQ(body->velocity(), engine::V3::zero);
  // Rotation about X stays free, which lets the car pitch with the road while yaw and roll are
  // locked.
  EXPECT_EQ(body->constraints(),
            engine::RigidbodyConstraints::FreezeRotationY | engine::RigidbodyConstraints::FreezeRotationZ);
}

TEST_F(PlayerMoverTest, HeadingOfADirection) {
  EXPECT_NEAR(PlayerMover::GetAngleXZ({0, 0, 1}), 0.0f, 1e-4f);
  EXPECT_NEAR(PlayerMover::GetAngleXZ({1, 0, 0}), 90.0f, 1e-4f);
  // Headings are in degrees from +z, positive toward +x. Straight back comes out as +180, not
  // -180.
  EXPECT_NEAR(PlayerMover::GetAngleXZ({0, 0, -1}), 180.0f, 1e-3f);
  EXPECT_NEAR(PlayerMover::GetAngleXZ({-1, 0, 0}), -90.0f, 1e-4f);
}

}  // namespace
}  // namespace player_testing
