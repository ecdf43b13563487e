#include <gtest/gtest.h>

#include "game/player/WayPointMover.h"

namespace {

using engine::Vector3;

TEST(WayPointMoverTest, LeadsLegByLegAndStaysAtTheLastPoint) {
  WayPointMover m;
  m.Init({{0, 0, 10}, {10, 0, 0}, {0, 0, -10}});
  EXPECT_EQ(m.CurrentPoint(), Vector3(0, 0, 10));
  EXPECT_EQ(m.NextPoint(), Vector3(10, 0, 0));

  // Half a leg of length 14.14: the point turns along the arc around the origin.
  const float leg = engine::V3::Distance({0, 0, 10}, {10, 0, 0});
  const Vector3 half = m.GetNextPoint(leg / 2.0f, 1.0f);
  EXPECT_NEAR(half.x, 7.071f, 1e-3f);
  EXPECT_NEAR(half.z, 7.071f, 1e-3f);

  // Overshooting a leg ends at its end point and drops the excess.
  const Vector3 end = m.GetNextPoint(leg * 3.0f, 1.0f);
  EXPECT_NEAR(engine::V3::Distance(end, {10, 0, 0}), 0.0f, 1e-4f);
  EXPECT_EQ(m.CurrentPoint(), Vector3(10, 0, 0));
  EXPECT_EQ(m.CurrentRatio(), 0.0f);

  m.GetNextPoint(leg * 3.0f, 1.0f);
  for (int i = 0; i < 3; ++i) {
    const Vector3 last = m.GetNextPoint(leg, 1.0f);
    EXPECT_NEAR(engine::V3::Distance(last, {0, 0, -10}), 0.0f, 1e-4f);
  }
}

TEST(WayPointMoverTest, AZeroLengthLegIsSkippedAndOnePointHoldsStill) {
  WayPointMover m;
  m.Init({{5, 0, 5}, {5, 0, 5}, {0, 0, 8}});
  // The empty first leg hands over at once and returns its point.
  EXPECT_EQ(m.GetNextPoint(1.0f, 0.1f), Vector3(5, 0, 5));
  EXPECT_EQ(m.NextPoint(), Vector3(0, 0, 8));

  WayPointMover single;
  single.Init({{3, 0, 4}});
  for (int i = 0; i < 3; ++i) EXPECT_EQ(single.GetNextPoint(10.0f, 1.0f), Vector3(3, 0, 4));

  WayPointMover none;
  none.Init({});
  EXPECT_EQ(none.GetNextPoint(10.0f, 1.0f), Vector3(0, 0, 0));
}

}  // namespace
