// Traffic circles: the paths round them, the car driving half of one, and the vehicles a circle's
// generator sends round.

#include <cmath>

#include "game/stage/roundabout/HighRoundabout.h"
#include "game/stage/roundabout/RoundPath.h"
#include "game/stage/roundabout/Roundabout.h"
#include "game/stage/roundabout/UpRoundabout.h"
#include "game/traffic/ObstacleSpawner.h"
#include "tests/lanes/LaneFixture.h"

namespace lane_testing {
namespace {

/// The angle of a point round a centre, as the circle counts it (0 near, 90 at -x, 180 far).
float AngleOf(const Vector3& p, const Vector3& centre) {
  const Vector3 d = p - centre;
  float a = -90.0f - std::atan2(d.z, d.x) * 57.29578f;
  while (a < 0.0f) a += 360.0f;
  while (a >= 360.0f) a -= 360.0f;
  return a;
}

float Flat(const Vector3& p, const Vector3& centre) { return std::hypot(p.x - centre.x, p.z - centre.z); }

TEST(RoundPathTest, TheVehiclesPathFromAQuarterRoundHasElevenPoints) {
  // A circle of 25 entered at 180 (straight across from the approach) and left at 270 (+x), as
  // the entry switch of a circle with start angle 0 and end angle 90 builds it.
  std::vector<Vector3> path;
  RoundPath::Build(path, Vector3(0), 25.0f, RoundPath::Offset(180.0f, 27.0f), 180.0f, 270.0f, 0.5f);
  const Vector3 expected[] = {
      {0, 0, 27},                   // the entry point
      {3.3937f, 0, 25.7776f},       // halfway round 7.5 degrees, 26 out
      {6.4705f, 0, 24.1481f},       // 195 on the circle
      {12.75f, 0, 22.0836f},        // 210, 25.5 out
      {18.0312f, 0, 18.0312f},      // 225
      {22.0836f, 0, 12.75f},        // 240
      {24.6311f, 0, 6.5999f},       // 255
      {26.0254f, 0, 3.4263f},       // halfway to 270, 26.25 out
      {27, 0, 0},                   // 270, 27 out
      {30, 0, 0},
      {35, 0, 0},
  };
  ASSERT_EQ(path.size(), std::size(expected));
  for (size_t i = 0; i < path.size(); ++i) {
    SCOPED_TRACE(i);
    ExpectNear(path[i], expected[i], 2e-3f);
  }
}

TEST(RoundPathTest, AnEndBelowTheStartWrapsThroughZero) {
  std::vector<Vector3> path;
  const Vector3 centre(5, 1, 40);
  RoundPath::Build(path, centre, 10.0f, centre + RoundPath::Offset(300.0f, 12.0f), 300.0f, 60.0f, 0.0f);
  // 120 degrees: the entry, its halfway point, 315, six points 330 .. 405, and the way out.
  ASSERT_EQ(path.size(), 13u);
  const float angles[] = {315, 330, 345, 0, 15, 30, 45};
  for (size_t i = 0; i < std::size(angles); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(AngleOf(path[2 + i], centre), angles[i], 1e-2f);
    EXPECT_NEAR(Flat(path[2 + i], centre), 10.0f, 1e-3f);
  }
  ExpectNear(path[5], centre + Vector3(0, 0, -10));  // 0 is the near side
  for (size_t i = 10; i < 13; ++i) EXPECT_NEAR(AngleOf(path[i], centre), 60.0f, 1e-2f);
}

TEST_F(LaneTest, ThePlayersPathRoundACircleIsAlwaysTheHalfFromTheNearSideToTheFar) {
  // Whatever way the vehicles come and go.
  StageCreater* creater = Build({F(LineType::None), F(LineType::RoundAbout, 0, 0, 1.0f), F(LineType::None),
                                 F(LineType::RoundAbout, 30, -40, 1.0f), F(LineType::None)},
                                false);
  int circles = 0;
  for (BaseFloor* f = creater->CurrentEndFloor(); f; f = f->NextFloor) {
    auto* circle = dynamic_cast<Roundabout*>(f);
    if (!circle) continue;
    SCOPED_TRACE(++circles);
    const Vector3 c = circle->Centre();
    const float r = circle->Radius();
    const auto& path = circle->WayPoints();
    ASSERT_EQ(path.size(), 17u);
    EXPECT_NEAR(AngleOf(path[2], c), 15.0f, 1e-2f);
    EXPECT_NEAR(Flat(path[2], c), r, 1e-3f);
    for (size_t i = 3; i <= 12; ++i) {
      SCOPED_TRACE(i);
      EXPECT_NEAR(AngleOf(path[i], c), 15.0f * static_cast<float>(i - 1), 1e-2f);
      EXPECT_NEAR(Flat(path[i], c), r - 0.1f, 1e-3f);
    }
    const float out[] = {2, 5, 10};
    for (size_t i = 0; i < 3; ++i) ExpectNear(path[14 + i], c + Vector3(0, 0, r + out[i]));
    // The approach: from the previous floor's end, six units on, straight onto the circle.
    ExpectNear(path[0], circle->PrevFloor->EndPos() + Vector3(0, 0, 6));
  }
  EXPECT_EQ(circles, 2);
}

TEST_F(LaneTest, TheCarDrivesHalfTheCircleOnItsPathAndRejoinsTheRoadBeyond) {
  StageCreater* creater = Build(Around(F(LineType::RoundAbout, 0, 0, 1.0f), 3, 4));
  auto* circle = Find<Roundabout>(creater);
  ASSERT_NE(circle, nullptr);
  // The car alone on the circle.
  circle->Generator()->OnCrash();
  const Vector3 c = circle->Centre();
  Touch(TouchInfo::Began);
  bool onCircle = false, rejoined = false;
  float furthestLeft = 0.0f;
  for (int i = 0; i < 60 * 40 && car->MyState() == State::Operational; ++i) {
    Frames(1);
    const bool here = car->CurrentFloor() == circle;
    if (here) {
      onCircle = true;
      EXPECT_FALSE(mover->IsKinematic) << "on the circle the car follows its path";
      furthestLeft = std::min(furthestLeft, car->MyWorldPos().x);
    } else if (onCircle && !rejoined) {
      rejoined = true;
      EXPECT_TRUE(mover->IsKinematic) << "past the circle the floors steer again";
      EXPECT_GT(car->MyWorldPos().z, c.z + circle->Radius());
    }
  }
  EXPECT_TRUE(onCircle);
  EXPECT_TRUE(rejoined);
  EXPECT_EQ(car->MyState(), State::Goal);
  EXPECT_EQ(events.deactivate, 0);
  // Round the -x side of the island, on the circle's road.
  EXPECT_NEAR(furthestLeft, c.x - circle->Radius(), 1.0f);
  EXPECT_NEAR(car->MyWorldPos().x, 0.0f, 0.6f);
}

TEST_F(LaneTest, ACrashOnTheCircleStopsItsGeneratorWhileVehiclesRoundItDriveOn) {
  auto* circle = Find<Roundabout>(Build(Around(F(LineType::RoundAbout, 0, 0, 1.5f)), false));
  ASSERT_NE(circle, nullptr);
  std::vector<Obstacle*> circling;
  for (int i = 0; i < 60 * 20 && circling.size() < 2; ++i) {
    Frames(1);
    circling.clear();
    for (Obstacle* o : VehiclesOf(circle))
      if (!o->IsKinematic() && !o->IsCrash()) circling.push_back(o);
  }
  ASSERT_GE(circling.size(), 2u) << "vehicles enter the circle and follow its path";
  // Every kind keeps the circle's one pace (6 a second, times the rate 1.5), so none runs into
  // the one ahead.
  for (Obstacle* o : VehiclesOf(circle)) EXPECT_FLOAT_EQ(o->CurrentSpeed(), 9.0f);
  // One of them hits something: its floor hears of it.
  circling[0]->Crash(nullptr);
  ASSERT_NE(circle->Generator(), nullptr);
  EXPECT_TRUE(circle->Generator()->IsCrash());
  Obstacle* other = circling[1];
  const Vector3 before = other->MyWorldPos();
  Frames(30);
  EXPECT_GT(engine::V3::Distance(other->MyWorldPos(), before), 1.0f) << "the other drives on round the circle";
  // Long after, nothing new has come: only the wreck is left.
  Frames(60 * 15);
  for (Obstacle* o : VehiclesOf(circle)) EXPECT_TRUE(o->IsCrash());
}

TEST_F(LaneTest, ACircleTakenFromItsPoolAgainStartsFromItsAuthoredAngles) {
  StageCreater* creater = Build(Around(F(LineType::None)), false);
  auto* pool = Korvane::SpawnerManager::Instance();
  Roundabout* first = nullptr;
  ObstacleSpawner* firstGenerator = nullptr;
  for (int use = 0; use < 3; ++use) {
    SCOPED_TRACE(use);
    auto* circle = pool->Spawn<Roundabout>(Korvane::SpawnerType::Roundabout);
    ASSERT_NE(circle, nullptr);
    if (use == 0) first = circle;
    EXPECT_EQ(circle, first) << "the pool hands the same circle out again";
    circle->Init(creater->PrevSpawnFloor(), F(LineType::RoundAbout, 10, -20, 1.0f), 40, 3, 99, 99);
    // Authored 90 and 270.
    EXPECT_EQ(circle->StartAngle(), 100);
    EXPECT_EQ(circle->EndAngle(), 250);
    ExpectNear(circle->EntrySwitch()->transform()->position(), circle->GetRoundPoint(280, circle->Radius() + 2));
    ASSERT_FALSE(circle->EntrySwitch()->WayPoints().empty());
    EXPECT_NEAR(AngleOf(circle->EntrySwitch()->WayPoints().back(), circle->Centre()), 70.0f, 1e-2f);
    ExpectNear(circle->ExitSwitch()->transform()->position(), circle->GetRoundPoint(70, circle->Radius() + 7));
    ASSERT_NE(circle->Generator(), nullptr);
    EXPECT_TRUE(circle->Generator()->gameObject()->activeSelf());
    if (use == 0) firstGenerator = circle->Generator();
    circle->Deactivate();
    // Its generator went back with it.
    EXPECT_FALSE(firstGenerator->gameObject()->activeSelf());
    Frames(1);
  }
}

TEST_F(LaneTest, TheRaisedCircleCarriesItsTrafficOverheadAndHearsOfCrashesThroughItsFloor) {
  auto* floor = Find<UpRoundabout>(Build(Around(F(LineType::UpRoundAbout, 0, 0, 1.5f), 6, 6), false));
  ASSERT_NE(floor, nullptr);
  auto* circle = dynamic_cast<HighRoundabout*>(floor->MySide());
  ASSERT_NE(circle, nullptr);
  std::vector<Obstacle*> circling;
  for (int i = 0; i < 60 * 20 && circling.empty(); ++i) {
    Frames(1);
    for (Obstacle* o : VehiclesOf(floor))
      if (!o->IsKinematic()) circling.push_back(o);
  }
  ASSERT_FALSE(circling.empty());
  const Obstacle* o = circling.front();
  Frames(60);
  // Up on the deck, round the floor's centre.
  EXPECT_GT(o->MyWorldPos().y, floor->MyWorldPos().y + HighRoundabout::HEIGHT - 0.3f);
  EXPECT_NEAR(Flat(o->MyWorldPos(), floor->MyWorldPos()), circle->Radius(), 1.5f);
  circling.front()->Crash(nullptr);
  EXPECT_TRUE(circle->IsCrash());
  ASSERT_NE(circle->Generator(), nullptr);
  EXPECT_TRUE(circle->Generator()->IsCrash());
}

}  // namespace
}  // namespace lane_testing
