/*
 * Moves a car by hand and checks where trackers on other objects end up. A tracker needs a target
 * and has to be switched on before frames move it; it then eases toward the target, or in DiffSync
 * toward the target plus its base position. The coroutine variant also carries a map object along,
 * which goes inactive once the target does.
 */
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "game/presentation/camera/TargetTracker.h"
#include "game/presentation/camera/TargetTrackerCorutine.h"
#include "game/stage/MapObject.h"
#include "tests/support/SceneFixture.h"

using Korvane::TargetTracker;

namespace {

class Trackers : public testing_support::SceneTest {
 protected:
  Trackers() { car = engine::GameObject::Create("Car")->transform(); }
  engine::Transform* car = nullptr;
};

TEST_F(Trackers, DiffSyncKeepsTheOffsetTurnsWithTheTargetAndClampsHeight) {
  auto* go = engine::GameObject::Create("Follower");
  go->transform()->setPosition({0.0f, 5.0f, -6.0f});
  auto* t = go->AddComponent<TargetTracker>();
  EXPECT_EQ(t->basePos, engine::Vector3(0.0f, 5.0f, -6.0f)) << "the offset is where it was made";
  t->UpdateTarget(car);
  t->UpdateTrackType(TargetTracker::TrackType::DiffSync);
  t->hasLimitHeight = true;
  t->heightRange = {0.0f, 4.0f};
  t->UpdateIsTrack(true);
  // Target (2, 0, 10) plus offset (0, 5, -6) gives (2, 5, 4), and the height limit cuts y to 4.
  // The car's 30 degree turn changes only where the follower looks: an offset turned with it would
  // put x at -1.
  car->setPosition({2.0f, 0.0f, 10.0f});
  car->setEulerAngles({0.0f, 30.0f, 0.0f});
  Frames(120);
  const engine::Vector3 p = go->transform()->position();
  EXPECT_NEAR(p.x, 2.0f, 1e-3f);
  EXPECT_NEAR(p.z, 4.0f, 1e-3f);
  EXPECT_FLOAT_EQ(p.y, 4.0f);
  EXPECT_LT(engine::V3::Angle(go->transform()->forward(), car->forward()), 0.5f);
}

TEST_F(Trackers, FollowLagsByTheFrameTimeTimesSpeedAndStopsWhenSwitchedOff) {
  auto* t = engine::GameObject::Create("Follower")->AddComponent<TargetTracker>();
  t->isSyncDirection = false;
  t->UpdateTarget(car);
  t->UpdateIsTrack(true);
  car->setPosition({0.0f, 0.0f, 6.0f});
  Frames(1);
  // one step of 10 / 60 of the way
  EXPECT_NEAR(t->transform()->position().z, 1.0f, 1e-4f);
  t->UpdateIsTrack(false);
  Frames(10);
  EXPECT_NEAR(t->transform()->position().z, 1.0f, 1e-4f);
  // The car is at z 6 and the follower stayed at 1; the distance can still be read while tracking
  // is off.
  EXPECT_NEAR(t->CurrentDistance(), 5.0f, 1e-4f);
}

TEST_F(Trackers, SpeedIsKeptBetweenOneAndTwenty) {
  auto* t = engine::GameObject::Create("Follower")->AddComponent<TargetTracker>();
  const std::pair<int, int> cases[] = {{0, 1}, {-5, 1}, {1, 1}, {12, 12}, {20, 20}, {21, 20}};
  for (auto [in, want] : cases) {
    t->UpdateSpeed(in);
    EXPECT_EQ(t->speed, want) << in;
  }
}

TEST_F(Trackers, JumpingOntoATargetAddsTheOffsetOnlyForDiffSync) {
  auto* t = engine::GameObject::Create("Follower")->AddComponent<TargetTracker>();
  t->UpdateBasePos({0.0f, 1.0f, 0.0f});
  car->setPosition({3.0f, 0.0f, 3.0f});
  t->UpdateTargetInTheMoment(car);
  // With no track type set, the jump lands on the target itself and leaves the base offset out.
  EXPECT_EQ(t->transform()->position(), engine::Vector3(3.0f, 0.0f, 3.0f));
  t->UpdateTrackType(TargetTracker::TrackType::DiffSync);
  t->UpdateTargetInTheMoment(car);
  EXPECT_EQ(t->transform()->position(), engine::Vector3(3.0f, 1.0f, 3.0f));
}

TEST_F(Trackers, ARiderGoesBackToItsPoolTheFrameAfterItsCarGoesAway) {
  auto* coin = engine::GameObject::Create("Coin");
  auto* rider = coin->AddComponent<Korvane::MapObject>();
  auto* t = coin->AddComponent<TargetTrackerCorutine>();
  t->UpdateTrackType(TargetTrackerCorutine::TrackType::DiffSync);
  // Type and offset are set before the jump, which uses both and so starts the coin at (0, 2, 0).
  t->UpdateBasePos({0.0f, 2.0f, 0.0f});
  t->UpdateTargetInTheMoment(car);
  t->StartTrack(rider);
  car->setPosition({0.0f, 0.0f, 3.0f});
  Frames(5);
  EXPECT_TRUE(coin->activeSelf());
  EXPECT_GT(coin->transform()->position().z, 1.0f) << "it rides along";
  car->gameObject()->SetActive(false);
  // The rider reacts to the inactive car on its next frame, not inside SetActive.
  EXPECT_TRUE(coin->activeSelf());
  Frames(1);
  EXPECT_FALSE(coin->activeSelf());
}

TEST_F(Trackers, AStoppedRiderStaysOut) {
  auto* coin = engine::GameObject::Create("Coin");
  auto* rider = coin->AddComponent<Korvane::MapObject>();
  auto* t = coin->AddComponent<TargetTrackerCorutine>();
  t->UpdateTarget(car);
  t->StartTrack(rider);
  // Stopping before the car moves cuts both ties: the coin neither follows to z 3 nor goes
  // inactive with the car.
  t->StopTrack();
  car->setPosition({0.0f, 0.0f, 3.0f});
  car->gameObject()->SetActive(false);
  Frames(3);
  EXPECT_TRUE(coin->activeSelf());
  EXPECT_EQ(coin->transform()->position(), engine::V3::zero);
}

}  // namespace
