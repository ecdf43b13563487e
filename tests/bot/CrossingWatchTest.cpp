#include "game/bot/CrossingWatch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "game/traffic/CrossingAlarm.h"
#include "game/traffic/Lamp.h"
#include "tests/support/SceneFixture.h"

namespace {

using bot::CrossingWatch;
using bot::SeenVehicle;
using engine::Vector3;

// A crossing 20 ahead of a car on a straight road, its rails along x.
constexpr float kRailZ = 20.0f;

class CrossingWatchTest : public testing_support::SceneTest {
 protected:
  CrossingWatchTest() {
    auto* root = engine::GameObject::Create("Alarm");
    auto* lamps = engine::GameObject::Create("Lamps");
    lamps->transform()->SetParent(root->transform(), false);
    for (const char* n : {"Lamp0", "Lamp1"}) {
      auto* l = engine::GameObject::Create(n);
      l->transform()->SetParent(lamps->transform(), false);
      l->AddComponent<engine::SpriteRenderer>();
    }
    lamp = lamps->AddComponent<Lamp>();
    alarm = root->AddComponent<CrossingAlarm>();
  }

  void Look(float now) { watch.Look(alarm, {0, 0, kRailZ}, {1, 0, 0}, 40.0f, now); }

  // Whether holding the finger down from here would meet a train the lamps announced. (Whether
  // the planner lifts now or later is its own business: it may creep on and stop short.)
  bool HoldingOnMeetsATrain(float carZ, float speed, float now) {
    std::vector<SeenVehicle> seen;
    watch.AddExpected(seen, now);
    bot::CarMotion car;
    car.path = {{0, 0, carZ}, {0, 0, carZ + 60}};
    car.speed = speed;
    return bot::Decide(car, seen).hitIfDown >= 0.0f;
  }

  Lamp* lamp = nullptr;
  CrossingAlarm* alarm = nullptr;
  CrossingWatch watch;
};

TEST_F(CrossingWatchTest, LitLampsHoldTheCarBackUntilTheTrainTheyAnnounceWouldBePast) {
  struct Case {
    std::string name;
    bool lightAt0;      // the lamps light at time 0 (else they stay dark)
    float carZ, speed, now;
    bool meets;
  };
  const std::vector<Case> cases = {
      {"dark lamps: nothing is expected", false, 4.0f, 10.0f, 0.0f, false},
      {"lit, the car would meet the train on the rails", true, 10.0f, 0.0f, 0.5f, true},
      {"just lit, the car is over before the train comes", true, 17.5f, 12.0f, 0.0f, false},
      {"waiting while the train would be crossing", true, 16.0f, 0.0f, 2.0f, true},
      {"the announced train is long past", true, 16.0f, 0.0f, 6.0f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    watch.Clear();
    lamp->EndFrash();
    Look(-1.0f);
    if (c.lightAt0) {
      lamp->StartFrash();
      Look(0.0f);
      // Lamps that go out again take nothing back.
      lamp->EndFrash();
      Look(0.8f);
    }
    EXPECT_EQ(HoldingOnMeetsATrain(c.carZ, c.speed, c.now), c.meets);
  }
}

TEST_F(CrossingWatchTest, ATrainIsReckonedFromBothEndsAndInPiecesAlongTheRails) {
  Look(-1.0f);
  lamp->StartFrash();
  Look(0.0f);
  std::vector<SeenVehicle> seen;
  watch.AddExpected(seen, 1.7f);
  ASSERT_EQ(seen.size(), 18u);
  float nearest[2] = {1e9f, 1e9f};
  for (const SeenVehicle& v : seen) {
    EXPECT_NEAR(v.center.z, kRailZ, 1e-4f);
    EXPECT_NEAR(std::abs(v.velocity.x), CrossingWatch::kTrainSpeed, 1e-3f);
    // Each comes toward the road.
    EXPECT_LT(v.center.x * v.velocity.x, 0.0f);
    EXPECT_LE(v.halfExtents.x, 2.0f * CrossingWatch::kTrainHalfLength / 9.0f);
    const int side = v.center.x > 0 ? 1 : 0;
    nearest[side] = std::min(nearest[side], std::abs(v.center.x) - v.halfExtents.x);
  }
  // Sent at the end of the warning (0.7 s after the lamps lit, seen within a look) and a second
  // on its way from 40 out, its nose is 40 - 17 - 20 from the road either side.
  EXPECT_NEAR(nearest[0], 40.0f - 17.0f - 20.0f * (1.7f - 0.6f), 0.05f);
  EXPECT_NEAR(nearest[1], nearest[0], 1e-3f);
  // A second lighting keeps the train of the first in mind.
  lamp->EndFrash();
  Look(2.5f);
  lamp->StartFrash();
  Look(3.0f);
  seen.clear();
  watch.AddExpected(seen, 3.1f);
  EXPECT_EQ(seen.size(), 36u);
}

TEST_F(CrossingWatchTest, ATrainSeenOnTheRailsShowsWhichEndTheRestComeFrom) {
  Look(-1.0f);
  lamp->StartFrash();
  Look(0.0f);
  const Vector3 trainHalf(16.0f, 0.9f, 0.7f);
  struct Case {
    std::string name;
    Vector3 center, half, velocity;
    size_t pieces;
    float fromX;  // the side they come from; 0 for both
  };
  const std::vector<Case> cases = {
      {"a car crossing the rails", {-10, 0.5f, kRailZ}, {1.0f, 0.5f, 0.5f}, {20, 0, 0}, 18u, 0.0f},
      {"a slow long vehicle", {-10, 0.5f, kRailZ}, trainHalf, {5, 0, 0}, 18u, 0.0f},
      {"a train on other rails", {-10, 0.5f, kRailZ + 6}, trainHalf, {20, 0, 0}, 18u, 0.0f},
      {"a train running toward +x", {-10, 0.5f, kRailZ}, trainHalf, {20, 0, 0}, 9u, -1.0f},
      {"then one running toward -x", {10, 0.5f, kRailZ}, trainHalf, {-20, 0, 0}, 9u, 1.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    watch.SeeTrain(c.center, c.half, c.velocity);
    std::vector<SeenVehicle> seen;
    watch.AddExpected(seen, 0.5f);
    EXPECT_EQ(seen.size(), c.pieces);
    if (c.fromX != 0.0f) {
      for (const SeenVehicle& v : seen) EXPECT_GT(v.center.x * c.fromX, 0.0f);
    }
  }
  // The alarm laid again at another crossing knows nothing of this one.
  watch.Look(alarm, {0, 0, kRailZ + 90}, {1, 0, 0}, 40.0f, 1.0f);
  std::vector<SeenVehicle> seen;
  watch.AddExpected(seen, 1.0f);
  EXPECT_EQ(seen.size(), 18u);
}

}  // namespace
