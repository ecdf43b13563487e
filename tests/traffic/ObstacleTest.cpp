/*
 * These tests follow single vehicles through their life: spawned from a pool onto a floor, driven
 * by fixed physics steps, then ended by distance, crash, launch or barrier and handed back. A car
 * drives 10 units a second times its speed rate, and 50 steps make one second, which is how the
 * expected positions and waiting times are worked out. CountingFloor records the crashes reported
 * to it. Because returned vehicles are used again, several tests spawn a second time to prove that
 * nothing of the earlier end remains.
 */
#include <cmath>

#include "engine/core/LayerMask.h"
#include "engine/physics/Collider.h"
#include "engine/render/Camera.h"
#include "game/presentation/camera/CameraAction.h"
#include "game/presentation/camera/CameraFunction.h"
#include "game/presentation/camera/CameraProvider.h"
#include "game/scoring/ScoreManager.h"
#include "game/stage/MapModel.h"
#include "game/traffic/BaseCar.h"
#include "game/traffic/ObstacleLight.h"
#include "tests/traffic/TrafficFixture.h"

using engine::Vector3;
using Korvane::SpawnerType;

namespace traffic_testing {
namespace {

class ObstacleTest : public TrafficTest {};

TEST_F(ObstacleTest, DrivesItsDistanceAtItsSpeedAndGoesBackToThePool) {
  struct Case {
    // Seconds are distance divided by 10 times the rate: 40 / 5 = 8 and 33 / 15 = 2.2.
    float distance, speedRate, seconds;
  };
  for (Case c : {Case{40, 1, 4}, Case{40, 0.5f, 8}, Case{33, 1.5f, 2.2f}}) {
    SCOPED_TRACE(c.speedRate);
    Ground();
    CountingFloor* floor = Floor();
    Obstacle* car = Spawn(SpawnerType::Car, {-20, 0, 0}, 90, floor, c.distance, c.speedRate);
    ASSERT_NE(car, nullptr);
    EXPECT_FLOAT_EQ(car->CurrentSpeed(), 10 * c.speedRate);
    // Rounded and not truncated, since a float quotient just under 200 would otherwise lose a
    // step.
    int steps = static_cast<int>(std::lround(c.seconds / engine::Time::fixedDeltaTime()));
    // Stops one step short of the end, where the vehicle must still be active and nearly at its
    // full distance.
    Steps(steps - 1);
    ASSERT_TRUE(car->gameObject()->activeSelf()) << "gone early";
    EXPECT_NEAR(car->MyWorldPos().x, -20 + c.distance, 0.5f);
    EXPECT_NEAR(car->MyWorldPos().z, 0, 0.01f);
    Steps(3);
    EXPECT_FALSE(car->gameObject()->activeSelf()) << "still driving just after its distance";
    car->gameObject()->SetActive(false);
  }
}

TEST_F(ObstacleTest, TwoVehiclesMeetingBothCrashOnceAndTellTheirFloors) {
  Ground();
  CountingFloor* floorA = Floor({0, 0, 0});
  CountingFloor* floorB = Floor({0, 0, 3});
  // Both start 4 units from the origin on crossing paths, so they meet there within 0.4 seconds,
  // or 20 steps. The 40 steps leave time for the contact to be handled.
  Obstacle* a = Spawn(SpawnerType::Car, {-4, 0, 0}, 90, floorA);
  Obstacle* b = Spawn(SpawnerType::Car, {0, 0, -4}, 0, floorB);
  ASSERT_TRUE(a && b);
  Steps(40);
  for (Obstacle* o : {a, b}) {
    EXPECT_TRUE(o->IsCrash());
    EXPECT_FALSE(o->CanMove());
    // A wreck leaves the Obstacle layer, and spawning it again has to undo that.
    EXPECT_EQ(o->MyMapModel()->gameObject()->layer(), engine::LayerMask::NameToLayer("CrashedObstacle"));
  }
  EXPECT_EQ(floorA->crashes, 1);
  EXPECT_EQ(floorB->crashes, 1);
  Steps(30);
  EXPECT_EQ(floorA->crashes, 1) << "later contacts crash nothing again";
  EXPECT_EQ(floorB->crashes, 1);
}

TEST_F(ObstacleTest, ACrashedVehicleSpawnedAgainDrivesOnTheObstacleLayer) {
  Ground();
  CountingFloor* floor = Floor();
  Obstacle* a = Spawn(SpawnerType::Car, {-4, 0, 0}, 90, floor);
  Obstacle* b = Spawn(SpawnerType::Car, {0, 0, -4}, 0, floor);
  Steps(40);
  ASSERT_TRUE(a->IsCrash());
  // The order counts: a goes back before b, and the pool is expected to hand out the one returned
  // first.
  a->Deactivate();
  b->Deactivate();
  Obstacle* again = Spawn(SpawnerType::Car, {-20, 0, 10}, 90, floor);
  ASSERT_EQ(again, a) << "the pool hands out the returned vehicle first";
  EXPECT_FALSE(again->IsCrash());
  EXPECT_EQ(again->MyMapModel()->gameObject()->layer(), engine::LayerMask::NameToLayer("Obstacle"));
  // 50 steps are one second, so the car covers 10 units, from -20 to -10.
  Steps(50);
  EXPECT_NEAR(again->MyWorldPos().x, -10, 0.3f);
  EXPECT_NEAR(again->MyWorldPos().z, 10, 0.05f);
  EXPECT_NEAR(again->MyWorldRotation().y, 90, 0.5f) << "no spin left from the crash";
  EXPECT_NEAR(again->MovingDistance(), 10, 0.3f);
}

// Two vehicles wrecked across the player's road would close it for good: the wrecks stay long
// enough to be seen, then burst and go back to their pool. Wrecks beside the road stay where
// they lie.
TEST_F(ObstacleTest, WrecksOnThePlayersRoadAreClearedAndOthersStay) {
  // The player's road 3 wide along z, on the floor layer.
  Ground();
  auto* road = engine::GameObject::Create("Road");
  road->setLayer(engine::LayerMask::NameToLayer("Floor"));
  road->transform()->setPosition({0, -0.5f, 0});
  // The top face lies at 0.0005, a hair above the height at which the vehicles are spawned.
  road->AddComponent<engine::BoxCollider>()->setSize({3, 1.001f, 400});
  struct Case {
    const char* what;
    float x;
    bool cleared;
    // Filled in after the table is built, so that the helpers below can reach both vehicles of a
    // case.
    Obstacle *a = nullptr, *b = nullptr;
  };
  // The road reaches 1.5 to either side of x = 0, so the first pair meets on it and the second, at
  // 15, well clear of it.
  Case cases[] = {{"across the road", 0.0f, true}, {"on a street beside it", 15.0f, false}};
  CountingFloor* floor = Floor();
  for (Case& c : cases) {
    c.a = Spawn(SpawnerType::Car, {c.x - 4, 0, 0}, 90, floor);
    c.b = Spawn(SpawnerType::Car, {c.x, 0, -4}, 0, floor);
    ASSERT_TRUE(c.a && c.b);
  }
  // The flags describe the pair on the road and the other pair's activity; the other pair's
  // colliders must stay enabled at each moment checked.
  auto expect = [&](const char* when, bool clearedActive, bool otherActive, bool colliders) {
    for (Case& c : cases)
      for (Obstacle* o : {c.a, c.b}) {
        EXPECT_EQ(o->gameObject()->activeSelf(), c.cleared ? clearedActive : otherActive) << c.what << ", " << when;
        EXPECT_EQ(o->MyMapModel()->MyCollider()->enabled(), c.cleared ? colliders : true) << c.what << ", " << when;
      }
  };
  int steps = 0;
  auto crashed = [&] {
    for (Case& c : cases)
      if (!c.a->IsCrash() || !c.b->IsCrash()) return false;
    return true;
  };
  while (!crashed() && steps++ < 100) Steps(1);
  // The loop ends at the first step on which all four have crashed, so the waits below count from
  // there. Running out of steps fails here.
  ASSERT_TRUE(crashed());
  // 95 steps are 1.9 seconds. The next checks follow at 2.1 and 3.1 seconds, on either side of the
  // burst at two seconds and after the return to the pool.
  Steps(95);
  expect("just under two seconds after the crash", true, true, true);
  Steps(10);
  // It bursts: nothing is left to drive into while the smoke clears.
  expect("bursting", true, true, false);
  Steps(50);
  expect("a second after the burst", false, true, false);
  Steps(500);
  expect("ten seconds on", false, true, false);
}

TEST_F(ObstacleTest, HittingThePlayerCrashesTheVehicleAndThePlayerEndsTheRun) {
  auto* cameraObject = engine::GameObject::Create("Main Camera");
  // The hit is expected to shake the camera, so the scene needs one with the components that carry
  // out the shake.
  cameraObject->AddComponent<engine::Camera>();
  cameraObject->AddComponent<Korvane::CameraAction>();
  cameraObject->AddComponent<Korvane::CameraProvider>();
  Ground();
  CountingFloor* floor = Floor();
  int gameOvers = 0;
  PlayerHooks::gameOver = [&] { ++gameOvers; };
  auto* player = engine::GameObject::Create("Player");
  player->setTag("Player");
  player->setLayer(engine::LayerMask::NameToLayer("Player"));
  player->transform()->setPosition({0, 0.5f, 0});
  player->AddComponent<engine::BoxCollider>()->setSize({1, 1, 2});
  // Kinematic, so the impact does not push the player away.
  player->AddComponent<engine::Rigidbody>()->setIsKinematic(true);
  Obstacle* car = Spawn(SpawnerType::Car, {-5, 0, 0}, 90, floor);
  Steps(40);
  EXPECT_TRUE(car->IsCrash());
  EXPECT_EQ(floor->crashes, 1);
  // Called directly, so the player's side of the hit is tested apart from the contact above. The
  // run must have ended exactly once in total.
  car->OnCrashToPlayer(player->transform());
  EXPECT_EQ(gameOvers, 1);
  EXPECT_FALSE(car->Body()->isKinematic()) << "thrown aside by the physics";
  // The hit shakes the play camera hard and briefly (the vehicles' own crash only lightly).
  auto* shake = cameraObject->GetComponent<Korvane::Shake>();
  // The test adds no Shake itself, so finding one shows that the camera's own code put it there.
  ASSERT_NE(shake, nullptr);
  EXPECT_TRUE(shake->isShaking);
  EXPECT_FLOAT_EQ(shake->shakeSize, 1.0f);
  EXPECT_FLOAT_EQ(shake->shakeDuration, 0.2f);
  Frames(1);
  // The camera was never given a position, so its distance from the origin is the shake's offset.
  EXPECT_GT(engine::V3::Magnitude(cameraObject->transform()->position()), 0.5f) << "moved by most of a unit";
}

TEST_F(ObstacleTest, LiesOnASlopedFloorItCrosses) {
  struct Case {
    float heading, pitch;
  };
  for (Case c : {Case{90, 10}, Case{-90, 10}, Case{90, -8}, Case{-90, -8}}) {
    SCOPED_TRACE(testing::Message() << c.heading << " " << c.pitch);
    CountingFloor* floor = Floor({0, 0, 0}, c.pitch);
    Obstacle* car = Spawn(SpawnerType::Car, {0, 5, 0}, c.heading, floor);
    Vector3 floorUp = floor->MyTrans()->up();
    // No step has run yet: the vehicle must take the floor's tilt when it spawns. A dot product of
    // 1 means both up directions agree, and 0 for the forward direction means it lies in the
    // floor's plane.
    EXPECT_NEAR(engine::V3::Dot(car->MyTrans()->up(), floorUp), 1.0f, 1e-4f);
    EXPECT_NEAR(engine::V3::Dot(car->Forward(), floorUp), 0.0f, 1e-4f) << "still drives across the floor";
    car->Deactivate();
  }
}

TEST_F(ObstacleTest, WayPointModeFollowsThePointsAndCountsNoDistance) {
  CountingFloor* floor = Floor();
  Obstacle* car = Spawn(SpawnerType::Car, {0, 5, 10}, 0, floor);
  // There is no ground at this height, and gravity would spoil the check that the vehicle keeps
  // its own.
  car->Body()->setUseGravity(false);
  // A quarter circle about the origin, as a roundabout lays it.
  car->GetWayPointMover().Init({Vector3(0, 0, 10), Vector3(10, 0, 0)});
  car->setIsKinematic(false);
  // The arc is about 15.7 units long, so it takes under two seconds of these six. The vehicle must
  // therefore stay at its last point.
  Steps(300);
  EXPECT_NEAR(car->MyWorldPos().x, 10, 0.3f);
  EXPECT_NEAR(car->MyWorldPos().z, 0, 0.3f);
  EXPECT_NEAR(car->MyWorldPos().y, 5, 0.05f) << "keeps its own height";
  float heading = car->MyWorldRotation().y;
  // The arc's direction turns from 90 degrees at its start to 180 at its end, so a heading between
  // them shows that the vehicle followed the curve.
  EXPECT_GT(heading, 90);
  EXPECT_LT(heading, 180) << "turned along the arc";
  // No distance adds up in this mode, so the vehicle is not returned to the pool for having driven
  // its length.
  EXPECT_FLOAT_EQ(car->MovingDistance(), 0.0f);
  EXPECT_TRUE(car->gameObject()->activeSelf());
}

TEST_F(ObstacleTest, LaunchScoresTenTimesTheShownLevelOnceAndExplodesBackIntoThePool) {
  StoreLevel(6);  // shown level 7
  CountingFloor* floor = Floor();
  ScoreManager* score = ScoreManager::Instance();
  // Only the difference is checked, so a score already held by the shared manager does no harm.
  int before = score->CurrentScore;
  Obstacle* car = Spawn(SpawnerType::Car, {0, 0, 0}, 90, floor);
  Vector3 start = car->MyWorldPos();
  car->Lanch();
  // The collider goes off at once, before the vehicle has moved.
  EXPECT_FALSE(car->MyMapModel()->MyCollider()->enabled());
  Frames(10);
  car->Lanch();  // every blast around the car reaches it again
  Frames(20);
  EXPECT_EQ(score->CurrentScore - before, 70);
  car->Lanch();
  car->OnCrashBarrier({0, 0, 0});
  // The launch alone decides the place, 5 along z and 4 up; the barrier call on a launched vehicle
  // must not move it.
  EXPECT_NEAR(car->MyWorldPos().z, start.z + 5, 0.01f);
  EXPECT_NEAR(car->MyWorldPos().y, start.y + 4, 0.01f);
  Frames(60);
  EXPECT_EQ(score->CurrentScore - before, 70);
  EXPECT_FALSE(car->gameObject()->activeSelf()) << "returned a second after the explosion";
}

TEST_F(ObstacleTest, BarrierBlowsTheVehicleAwayFromItsCentre) {
  CountingFloor* floor = Floor();
  Obstacle* car = Spawn(SpawnerType::Car, {2, 0, 0}, 90, floor);
  car->OnCrashBarrier({0, 0, 0});
  Frames(20);
  // The car stood 2 units from the centre along x and ends 2 units further out and 4 up.
  EXPECT_NEAR(car->MyWorldPos().x, 4, 0.01f);
  EXPECT_NEAR(car->MyWorldPos().y, 4, 0.01f);
  EXPECT_FALSE(car->MyMapModel()->MyCollider()->enabled());
  // The cast is unchecked and relies on the Car kind being a BaseCar.
  for (auto* light : static_cast<BaseCar*>(car)->Lights()) EXPECT_FALSE(light->LightRenderer()->enabled());
  Frames(70);
  EXPECT_FALSE(car->gameObject()->activeSelf());
  // The blast switched off the collider and the lights, so taking the vehicle from the pool has to
  // switch both on again.
  Obstacle* again = Spawn(SpawnerType::Car, {2, 0, 0}, 90, floor);
  ASSERT_EQ(again, car);
  EXPECT_TRUE(car->MyMapModel()->MyCollider()->enabled()) << "solid again out of the pool";
  for (auto* light : static_cast<BaseCar*>(car)->Lights()) EXPECT_TRUE(light->LightRenderer()->enabled());
}

TEST_F(ObstacleTest, AFloorsSpawnStartsTheVehicleOnItsLane) {
  struct Case {
    bool isRightLane;
    float forwardX;
  };
  // Vehicles on the right lane start at +20 and drive towards -x, those on the left lane the other
  // way round.
  for (Case c : {Case{true, -1}, Case{false, 1}}) {
    SCOPED_TRACE(c.isRightLane);
    CountingFloor* floor = Floor({0, 0, 6});
    floor->SpawnObstacle(SpawnerType::Taxi, {c.isRightLane ? 20.0f : -20.0f, 0, 6}, c.isRightLane, 40, 0.5f);
    // The vehicle is found by its floor, since one from the previous case may still be about on
    // another floor.
    Obstacle* car = nullptr;
    for (Obstacle* o : world->FindObjectsOfType<Obstacle>())
      if (o->MyFloor() == floor) car = o;
    ASSERT_NE(car, nullptr);
    EXPECT_NEAR(car->Forward().x, c.forwardX, 1e-4f);
    EXPECT_FLOAT_EQ(car->MaxDistance(), 40);
    EXPECT_FLOAT_EQ(car->CurrentSpeed(), 5);
    EXPECT_EQ(car->MyTotalFloorId(), floor->TotalFloorId());
    // A crash without another party is allowed and still reaches the floor once.
    car->Crash(nullptr);
    EXPECT_EQ(floor->crashes, 1);
  }
}

}  // namespace
}  // namespace traffic_testing
