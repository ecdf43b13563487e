/*
 * Takes the car through the stages of a run, from start through crash, game over and continue to
 * the goal, and checks the events raised and the state left behind. Crash, wall and water all end
 * in one deactivation, after which the car ignores further hits until it is reactivated. The
 * playing and invincible flags and the event counters are shared with the fixture, so tests that
 * loop over cases reset the counters along with the world and the floors.
 */
#include "engine/input/InputSystem.h"
#include "game/core/AppConst.h"
#include "tests/player/PlayerFixture.h"

namespace player_testing {
namespace {

class PlayerProviderTest : public PlayerTest {};

TEST_F(PlayerProviderTest, StartingARunMakesTheCarOperationalOnItsFloor) {
  BuildRoad(12);
  // Passing false leaves the car unstarted, so its state before Activate can be checked.
  MakeCar(3, false);
  EXPECT_EQ(car->MyState(), State::Ignore);
  EXPECT_EQ(car->MyMode(), Mode::Normal);
  car->Activate();
  EXPECT_EQ(events.activate, 1);
  EXPECT_EQ(car->MyState(), State::Operational);
  EXPECT_EQ(car->CurrentFloor(), floors[3]);
  // The road's own view of the car is the same object.
  EXPECT_EQ(FloorPlayer::Find(), static_cast<FloorPlayer*>(car));
  EXPECT_EQ(FloorPlayer::Find()->PlayerState(), FloorPlayer::Operational);
}

TEST_F(PlayerProviderTest, AnObstacleCrashPassesTheSpeedBeforeAnyHandlerStopsTheCar) {
  BuildRoad(40);
  MakeCar();
  Touch(TouchInfo::Began);
  DriveUntilRate(1.0f);
  Korvane::MapObject* opp = MakeObstacle(car->MyWorldPos() + Vector3(3, 0, 0));
  // A subscriber after the mover still sees full speed.
  float seenLate = -1.0f;
  car->onDeactivateAction.Add([&](Korvane::MapObject*, float r) { seenLate = r; });
  car->OnCollideEnter(opp->gameObject());
  EXPECT_EQ(events.obstacle, 1);
  ASSERT_EQ(events.deactivate, 1);
  EXPECT_FLOAT_EQ(events.deactivateRates[0], 1.0f);
  EXPECT_FLOAT_EQ(seenLate, 1.0f);
  EXPECT_EQ(events.lastOpp, opp);
  // The mover is already at 0 here, so the full speed seen by the late subscriber came with the
  // event and was not read from the mover.
  EXPECT_EQ(mover->CurrentSpeed(), 0.0f);
  EXPECT_EQ(car->MyState(), State::Ignore);

  // A car out of action takes no second crash.
  car->OnCollideEnter(opp->gameObject());
  car->OnCrashedWall();
  car->OnSubmerged();
  car->OnFrameOut();
  EXPECT_EQ(events.deactivate, 1);
  EXPECT_EQ(events.wall + events.submerged, 0);
}

/// Counts the throws an invincible car gives it.
class ThrownObstacle : public engine::Script<ThrownObstacle, Korvane::MapObject> {
 public:
  int launches = 0;
  // Replaces the throw with a count, so the test sees the call without the vehicle flying off.
  void Lanch() override { ++launches; }
};

TEST_F(PlayerProviderTest, ContactsThatDoNotCrash) {
  struct Case {
    const char* what;
    bool playing, invincible;
    const char* tag;
    int launches;  // an invincible car throws the vehicle off the road
  };
  // Each case has a single reason not to crash: no run in progress, an invincible car, or an
  // object without the traffic tag. Each reason has to be enough by itself.
  for (const Case c : {Case{"not playing", false, false, "Obstacle", 0}, Case{"invincible", true, true, "Obstacle", 1},
                       Case{"not traffic", true, false, "Untagged", 0}}) {
    SCOPED_TRACE(c.what);
    BuildRoad(12);
    MakeCar();
    playing = c.playing;
    invincible = c.invincible;
    auto* go = engine::GameObject::Create("Obstacle");
    go->setTag(c.tag);
    // Three units to the side keeps the object clear of the car, and the contact is reported by
    // the direct call below.
    go->transform()->setPosition(car->MyWorldPos() + Vector3(3, 0, 0));
    go->AddComponent<engine::BoxCollider>()->setSize({1.0f, 1.0f, 2.0f});
    auto* thrown = go->AddComponent<ThrownObstacle>();
    car->OnCollideEnter(go);
    EXPECT_EQ(events.deactivate, 0);
    EXPECT_EQ(thrown->launches, c.launches);
    EXPECT_EQ(car->MyState(), State::Operational);
    world = std::make_unique<engine::World>();
    floors.clear();
    events = {};
  }
}

TEST_F(PlayerProviderTest, DrivingIntoTrafficCrashesThroughThePhysicsContact) {
  BuildRoad(30);
  MakeCar(3);
  // Three floors ahead of the car's floor. The 120 frames, or 2 s, give it time to get there, and
  // the crash comes from physics instead of a direct call.
  MakeObstacle(floors[6]->MyWorldPos(), {1, 0, 0});
  Touch(TouchInfo::Began);
  Frames(120);
  EXPECT_EQ(events.deactivate, 1);
  EXPECT_EQ(events.obstacle, 1);
  EXPECT_EQ(car->MyState(), State::Ignore);
  EXPECT_NE(static_cast<PlayerModel*>(car->Model())->CrashBox(), nullptr);
}

TEST_F(PlayerProviderTest, APoweredUpCarBlowsTrafficAwayAndDrivesOn) {
  BuildRoad(12);
  MakeCar();
  car->PowerUp();
  ASSERT_EQ(car->MyMode(), Mode::PowerUp);
  Korvane::MapObject* opp = MakeObstacle(car->MyWorldPos() + Vector3(3, 0, 0));
  car->OnCollideEnter(opp->gameObject());
  EXPECT_EQ(events.blowUp, 1);
  EXPECT_EQ(events.becomeNormal, 1);
  EXPECT_EQ(events.deactivate, 0);
  // The hit uses up the power-up: the mode falls back to Normal while the run goes on.
  EXPECT_EQ(car->MyMode(), Mode::Normal);
  EXPECT_EQ(car->MyState(), State::Operational);
}

TEST_F(PlayerProviderTest, ModeChangesAreRaisedOnlyWhenTheModeChanges) {
  BuildRoad(12);
  MakeCar();
  // The car starts in Normal mode, so this changes nothing and must raise nothing.
  car->BecomeNormal();
  EXPECT_EQ(events.becomeNormal, 0);
  car->PowerUp();
  car->PowerUp();
  EXPECT_EQ(events.powerUp, 1);
  car->BecomeNormal();
  car->BecomeNormal();
  EXPECT_EQ(events.becomeNormal, 1);
}

TEST_F(PlayerProviderTest, WallAndWaterEndTheRunHalfASecondLater) {
  for (const bool wall : {true, false}) {
    SCOPED_TRACE(wall ? "wall" : "water");
    BuildRoad(12);
    MakeCar();
    // Powered up first, so that the fall back to Normal at the end of the run shows up in the
    // events.
    car->PowerUp();
    gameOvers = 0;
    if (wall)
      car->OnCrashedWall();
    else
      car->OnSubmerged();
    EXPECT_EQ(wall ? events.wall : events.submerged, 1);
    EXPECT_EQ(wall ? events.submerged : events.wall, 0);
    EXPECT_EQ(events.becomeNormal, 1);
    EXPECT_EQ(events.deactivate, 1);
    // Neither wall nor water is an obstacle, so the handlers get a null pointer and must cope with
    // it.
    EXPECT_EQ(events.lastOpp, nullptr);
    // 25 frames are about 0.42 s, just short of the half second. The ten after them bring it to
    // about 0.58 s, just past it.
    Frames(25);
    EXPECT_EQ(gameOvers, 0);
    Frames(10);
    EXPECT_EQ(gameOvers, 1);
    world = std::make_unique<engine::World>();
    floors.clear();
    events = {};
  }
}

TEST_F(PlayerProviderTest, ASecondAfterActionReplacesAPendingOne) {
  BuildRoad(12);
  MakeCar();
  int first = 0, second = 0;
  car->DoAfterAction(0.2f, [&] { ++first; });
  car->DoAfterAction(0.3f, [&] { ++second; });
  // Half a second is past both delays, so the first action stays at 0 because it was replaced, not
  // because it is still waiting.
  Frames(30);
  EXPECT_EQ(first, 0);
  EXPECT_EQ(second, 1);
}

TEST_F(PlayerProviderTest, ShortLossOfContactIsABumpALongerOneAJump) {
  BuildRoad(12);
  MakeCar();
  body->setUseGravity(false);
  body->setIsKinematic(true);
  // Lifts the car clear of the floor for the given number of frames and sets it down again, with
  // three frames for the contact to be noticed. Gravity is off and the body kinematic, so nothing
  // else ends the contact.
  auto liftFor = [&](int frames) {
    body->setPosition(car->MyWorldPos() + Vector3(0, 3, 0));
    Frames(frames);
    body->setPosition(car->MyWorldPos() - Vector3(0, 3, 0));
    Frames(3);
  };
  liftFor(6);  // 0.1 s
  EXPECT_EQ(events.jump, 0);
  EXPECT_EQ(events.land, 0);
  EXPECT_FALSE(car->IsAir());

  body->setPosition(car->MyWorldPos() + Vector3(0, 3, 0));
  Frames(18);  // 0.3 s
  EXPECT_EQ(events.jump, 1);
  EXPECT_TRUE(car->IsAir());
  using C = engine::RigidbodyConstraints;
  // In the air all rotation and sideways movement are locked. Landing frees X movement and pitch
  // again, as checked below.
  EXPECT_EQ(body->constraints(), C::FreezeRotation | C::FreezePositionX);
  body->setPosition(car->MyWorldPos() - Vector3(0, 3, 0));
  Frames(2);
  EXPECT_EQ(events.land, 1);
  EXPECT_FALSE(car->IsAir());
  EXPECT_EQ(body->constraints(), C::FreezeRotationY | C::FreezeRotationZ);
}

TEST_F(PlayerProviderTest, ContinueClearsTrafficNearTheRespawnPointAndWaitsForATouch) {
  BuildRoad(20);
  MakeCar(3);
  Touch(TouchInfo::Began);
  Frames(30);
  Korvane::MapObject* hit = MakeObstacle(car->MyWorldPos() + Vector3(0.5f, 0, 0));
  car->OnCollideEnter(hit->gameObject());
  // Reactivate puts the car back at this point, raised by 0.1, so the two vehicles below are
  // placed around it.
  const Vector3 respawn = static_cast<PlayerModel*>(car->Model())->PrevPos();
  // Measured to the near side of each 1 unit wide vehicle.
  Korvane::MapObject* near = MakeObstacle(respawn + Vector3(4.5f + 0.5f, 0, 0));
  Korvane::MapObject* far = MakeObstacle(respawn + Vector3(5.5f + 0.5f, 0, 0));
  Frames(30);

  car->Reactivate();
  EXPECT_EQ(events.reactivate, 1);
  // The centres are 5 and 6 units away and each vehicle is 1 wide, so the near sides lie at 4.5
  // and 5.5. The clearing distance falls between them.
  EXPECT_FALSE(near->gameObject()->activeSelf());
  EXPECT_TRUE(far->gameObject()->activeSelf());
  EXPECT_TRUE(car->IsPlayerInReactiveState());
  EXPECT_NEAR(engine::V3::Distance(car->MyWorldPos(), respawn + Vector3(0, 0.1f, 0)), 0.0f, 0.01f);

  // A full second without a touch: the car must neither start nor roll away from the respawn
  // point.
  Frames(60);
  EXPECT_EQ(car->MyState(), State::Ignore);
  EXPECT_NEAR(car->MyWorldPos().z, respawn.z, 0.05f);

  world->system<engine::InputSystem>();
  // This touch goes through the input system and sets the car driving. It does not end the grace
  // period, which takes a touch reported to the car itself.
  engine::Input::QueueTouch(0, engine::Input::TouchAction::Down, {500, 500});
  Frames(1);
  EXPECT_EQ(car->MyState(), State::Operational);
  // The grace period runs until the first touch reported while driving, or 10 s.
  EXPECT_TRUE(car->IsPlayerInReactiveState());
  Touch(TouchInfo::Moved);
  EXPECT_FALSE(car->IsPlayerInReactiveState());
}

TEST_F(PlayerProviderTest, GracePeriodEndsByItselfAfterTenSeconds) {
  BuildRoad(12);
  MakeCar();
  car->OnCrashedWall();
  car->Reactivate();
  // 570 frames are 9.5 s, just inside the ten seconds. The 40 frames further on pass the end, at
  // about 10.2 s.
  Frames(60 * AppConst::INVINCIBLE_TIME_RELIVE - 30);
  EXPECT_TRUE(car->IsPlayerInReactiveState());
  EXPECT_EQ(car->MyState(), State::Ignore);
  Frames(40);
  EXPECT_FALSE(car->IsPlayerInReactiveState());
  // The end of the grace period also sets the car driving, without any touch.
  EXPECT_EQ(car->MyState(), State::Operational);
}

TEST_F(PlayerProviderTest, GoalLetsTheCarDriveOnUntouchable) {
  BuildRoad(12);
  MakeCar();
  car->PowerUp();
  car->OnGoal();
  EXPECT_EQ(events.goal, 1);
  EXPECT_EQ(car->MyState(), State::Goal);
  EXPECT_EQ(car->MyMode(), Mode::Normal);
  // The goal puts the mode back to Normal without raising the event, unlike a hit or a crash.
  EXPECT_EQ(events.becomeNormal, 0);
  EXPECT_TRUE(mover->IsPushing());
  // A trigger collider reports overlaps but does not bump into things, so traffic can no longer
  // stop the car.
  EXPECT_TRUE(car->Collider()->MyCollider()->isTrigger());
  const float z = car->MyWorldPos().z;
  Frames(30);
  EXPECT_GT(car->MyWorldPos().z, z);
}

TEST_F(PlayerProviderTest, CoinMagnetSwitchesTheTriggerAndACrashStopsIt) {
  BuildRoad(12);
  MakeCar();
  engine::GameObject* magnet = car->Collider()->AutoCollectObj();
  ASSERT_NE(magnet, nullptr);
  EXPECT_FALSE(magnet->activeSelf());
  car->RunCoinMagnet();
  EXPECT_TRUE(magnet->activeSelf());
  car->OnCrashedWall();
  EXPECT_FALSE(magnet->activeSelf());
  // The crash switches off the car's own collider as well as the magnet.
  EXPECT_FALSE(car->Collider()->MyCollider()->enabled());
}

}  // namespace
}  // namespace player_testing
