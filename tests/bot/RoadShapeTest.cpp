// The car against the drawn road: joining a circle and reaching a lane's corners are read from
// where the car is drawn and which way it points.

#include "game/bot/RoadShape.h"

#include <gtest/gtest.h>

#include <vector>

#include "game/stage/roundabout/RoundPath.h"

namespace {

using engine::Vector3;

TEST(RoadShape, TheCarJoinsACircleOnceItReachesThePathAndDrivesAlongIt) {
  // A circle of radius 6 round (0, 0, 10), entered from the near side and left at the far side.
  std::vector<Vector3> points;
  RoundPath::Build(points, {0, 0, 10}, 6.0f, {0, 0, 3}, 0.0f, 180.0f, -0.1f);
  const Vector3 north(0, 0, 1);
  struct Case {
    const char* name;
    Vector3 pos, heading;
    bool joined;
  };
  const Case cases[] = {
      {"far down the approach", {0, 0, -5}, north, false},
      {"just short of the first point", {0, 0, 2.5f}, north, false},
      {"at the first point", points[0], Vector3(points[1] - points[0]), true},
      {"round the side of the circle", points[6], Vector3(points[7] - points[6]), true},
      {"beside the path, pointing back", points[6], Vector3(points[5] - points[6]), false},
      {"well off the path", points[6] + Vector3(-4, 0, 0), Vector3(points[7] - points[6]), false},
  };
  for (const Case& c : cases) EXPECT_EQ(bot::JoinedCircle(points, c.pos, c.heading), c.joined) << c.name;
  EXPECT_FALSE(bot::JoinedCircle({}, {0, 0, 0}, north));
}

TEST(RoadShape, ALanesCornerIsAheadUntilTheCarCrossesTheLineHalvingTheTurn) {
  // The road comes north and turns east at (0, 0, 10).
  const Vector3 corner(0, 0, 10), north(0, 0, 1), east(1, 0, 0);
  const Vector3 turning = glm::normalize(Vector3(1, 0, 1));
  struct Case {
    const char* name;
    Vector3 pos, heading;
    bool ahead;
  };
  const Case cases[] = {
      {"coming up to it", {0, 0, 2}, north, true},
      {"turning, still short of it", {-0.8f, 0, 9.2f}, turning, true},
      {"turning, level with it", {0.5f, 0, 9.8f}, turning, false},
      {"driving away east", {3, 0, 10}, east, false},
      {"pointing away from it", {0, 0, 2}, -north, false},
  };
  for (const Case& c : cases) EXPECT_EQ(bot::CornerAhead(corner, north, east, c.pos, c.heading), c.ahead) << c.name;
}

}  // namespace
