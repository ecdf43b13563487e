#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/bot/DrivePlanner.h"

namespace {

using bot::CarMotion;
using bot::Finger;
using bot::SeenVehicle;
using engine::Vector3;

TEST(PointAlong, WalksThePathAndRunsStraightOnPastItsEnd) {
  const std::vector<Vector3> path{{0, 0, 0}, {0, 0, 10}, {10, 0, 10}};
  struct Case {
    float distance;
    Vector3 at;
    Vector3 heading;
  };
  for (const Case& c : std::vector<Case>{{0.0f, {0, 0, 0}, {0, 0, 1}},
                                         {4.0f, {0, 0, 4}, {0, 0, 1}},
                                         {13.0f, {3, 0, 10}, {1, 0, 0}},
                                         {25.0f, {15, 0, 10}, {1, 0, 0}}}) {
    Vector3 heading;
    const Vector3 at = bot::PointAlong(path, c.distance, &heading);
    EXPECT_NEAR(glm::length(at - c.at), 0.0f, 1e-4f) << c.distance;
    EXPECT_NEAR(glm::length(heading - c.heading), 0.0f, 1e-4f) << c.distance;
  }
}

CarMotion StraightCar(float speed) {
  CarMotion car;
  car.path = {{0, 0, 0}, {0, 0, 60}};
  car.speed = speed;
  return car;
}

// A car the size of a sedan crossing the road from the left at `speed`, its nose `gap` units
// short of the road's centre line at z.
SeenVehicle CrossingFromLeft(float z, float gap, float speed) {
  return {{-gap - 1.0f, 0.0f, z}, {1.0f, 0.6f, 0.5f}, {speed, 0.0f, 0.0f}};
}

TEST(DrivePlanner, HoldsOrLiftsByWhatEachChoiceRunsInto) {
  struct Case {
    std::string what;
    float carSpeed;
    std::vector<SeenVehicle> vehicles;
    Finger expected;
  };
  const std::vector<Case> cases{
      {"an empty road", 0.0f, {}, Finger::Down},
      {"a car crossing ahead, with room to stop for it later",
       12.0f,
       {CrossingFromLeft(12.0f, 6.0f, 6.0f)},
       Finger::Down},
      {"a car crossing where we arrive, and no room left to stop after the next look",
       12.0f,
       {CrossingFromLeft(5.5f, 3.5f, 6.0f)},
       Finger::Up},
      {"a car that has already crossed and drives away", 12.0f, {CrossingFromLeft(10.0f, -4.0f, 6.0f)}, Finger::Down},
      {"a crossing far ahead that we reach long after it clears",
       6.0f,
       {CrossingFromLeft(40.0f, 2.0f, 8.0f)},
       Finger::Down},
      {"waiting at a stop while a car passes just in front", 0.0f, {CrossingFromLeft(2.6f, 3.0f, 6.0f)}, Finger::Up},
      {"standing with the nose inside the room kept round a passing lane, touching nothing",
       0.0f,
       {CrossingFromLeft(2.3f, 4.55f, 6.0f)},
       Finger::Up},
      {"standing with the drawn nose a little short of a passing car, inside the car's own room",
       0.0f,
       {CrossingFromLeft(1.8f, 4.55f, 6.0f)},
       Finger::Up},
      {"a car bearing down on us where we stand: drive out of its way",
       0.0f,
       {{{-9.0f, 0.0f, 0.0f}, {1.0f, 0.6f, 0.5f}, {8.0f, 0.0f, 0.0f}}},
       Finger::Down},
      {"a wreck far ahead: drive on, there is room to stop later",
       12.0f,
       {{{0.0f, 0.0f, 14.0f}, {1.0f, 0.6f, 0.5f}, {0, 0, 0}}},
       Finger::Down},
      {"a wreck just beyond stopping distance",
       12.0f,
       {{{0.0f, 0.0f, 5.5f}, {1.0f, 0.6f, 0.5f}, {0, 0, 0}}},
       Finger::Up},
      {"traffic on a bridge high above the road",
       12.0f,
       {{{-6.0f, 8.0f, 12.0f}, {1.0f, 0.6f, 0.5f}, {6.0f, 0.0f, 0.0f}}},
       Finger::Down},
  };
  for (const Case& c : cases) {
    const bot::Verdict v = bot::Decide(StraightCar(c.carSpeed), c.vehicles);
    EXPECT_EQ(v.finger, c.expected) << c.what << " (hit if down " << v.hitIfDown << " s, if up " << v.hitIfUp << " s)";
  }
}

TEST(DrivePlanner, FollowsTheRoadAroundACorner) {
  // The road turns right at z = 10; a car standing beside the straight line on, but off the
  // road, is no danger; one on the road after the corner is.
  CarMotion car;
  car.path = {{0, 0, 0}, {0, 0, 10}, {30, 0, 10}};
  car.speed = 12.0f;
  const SeenVehicle offRoad{{0.0f, 0.0f, 20.0f}, {1.0f, 0.6f, 0.5f}, {0, 0, 0}};
  const SeenVehicle afterCorner{{12.0f, 0.0f, 10.0f}, {1.0f, 0.6f, 0.5f}, {0, 0, 0}};
  EXPECT_LT(bot::Decide(car, std::vector<SeenVehicle>{offRoad}).hitIfDown, 0.0f);
  EXPECT_GT(bot::Decide(car, std::vector<SeenVehicle>{afterCorner}).hitIfDown, 0.0f);
}

TEST(DrivePlanner, ReckonsWithTrafficTurningRoundACircle) {
  // A vehicle a quarter circle away on a circle of radius 6 round (0, 0, 12), seen to turn at
  // its speed over the radius: driven straight on it would pass far from us, but it comes round
  // onto our road.
  const float speed = 6.0f, radius = 6.0f;
  SeenVehicle circling{{radius, 0.0f, 12.0f}, {1.0f, 0.6f, 0.5f}, {0.0f, 0.0f, -speed}, 0.0f};
  const engine::Vector3 straight = bot::PredictedCenter(circling, glm::half_pi<float>() * radius / speed);
  EXPECT_NEAR(straight.x, radius, 1e-4f);
  circling.turnRate = -speed / radius;  // clockwise seen from above: from +x round to -z
  const engine::Vector3 round = bot::PredictedCenter(circling, glm::half_pi<float>() * radius / speed);
  EXPECT_NEAR(round.x, 0.0f, 1e-3f);
  EXPECT_NEAR(round.z, 12.0f - radius, 1e-3f);
  // Standing on the road there, the turning one is a danger and the straight guess is not.
  CarMotion standing = StraightCar(0.0f);
  standing.path = {{0, 0, 5.5f}, {0, 0, 60}};
  SeenVehicle straightOn = circling;
  straightOn.turnRate = 0.0f;
  EXPECT_GE(bot::TimeToContact(standing, std::vector<SeenVehicle>{circling}, Finger::Up, {}), 0.0f);
  EXPECT_LT(bot::TimeToContact(standing, std::vector<SeenVehicle>{straightOn}, Finger::Up, {}), 0.0f);
}

}  // namespace
