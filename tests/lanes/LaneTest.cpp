// Lanes: where a lane lies, how the car is steered on and off it, and the cars it carries.

#include <cmath>

#include "engine/physics/Physics.h"
#include "game/geometry/MeshMaker.h"
#include "game/stage/FloorTally.h"
#include "game/stage/billiards/BilliardsCarRoad.h"
#include "game/stage/billiards/ThreeLineRoad.h"
#include "tests/lanes/LaneFixture.h"

namespace lane_testing {
namespace {

const uint32_t kRoadLayers = engine::LayerMask::GetMask({"PlayerRoad", "Floor"});

struct LaneCase {
  int angle;
  // Worked by hand for a lane 20 long whose plain spot is (0, 0, 21) behind a straight road.
  Vector3 position, endPos, start, end;
  size_t fillers;
  bool clockwise;
};

void PrintTo(const LaneCase& c, std::ostream* os) { *os << "angle " << c.angle; }

constexpr float kCos30 = 0.8660254f;
// sin 2 and cos 2.
constexpr float kS2 = 0.0348995f, kC2 = 0.9993908f;

const LaneCase kLanes[] = {
    {30, {5, 0.02f, 21 + 10 * kCos30 - 1.5f * kCos30}, {10, 0, 21 + 20 * kCos30 - 3 * kCos30},
     {0, 0.02f, 21 - 1.5f * kCos30}, {10, 0.02f, 21 + 20 * kCos30 - 1.5f * kCos30}, 2, true},
    {-30, {-5, 0.02f, 21 + 10 * kCos30 - 1.5f * kCos30}, {-10, 0, 21 + 20 * kCos30 - 3 * kCos30},
     {0, 0.02f, 21 - 1.5f * kCos30}, {-10, 0.02f, 21 + 20 * kCos30 - 1.5f * kCos30}, 2, false},
    {0, {0, 0.02f, 29.5f}, {0, 0, 38}, {0, 0.02f, 19.5f}, {0, 0.02f, 39.5f}, 0, true},
    {2, {10 * kS2, 0.02f, 21 + 10 * kC2 - 1.5f * kC2}, {20 * kS2, 0, 21 + 20 * kC2 - 3 * kC2}, {0, 0.02f, 21 - 1.5f * kC2},
     {20 * kS2, 0.02f, 21 + 20 * kC2 - 1.5f * kC2}, 0, true},
    {-2, {-10 * kS2, 0.02f, 21 + 10 * kC2 - 1.5f * kC2}, {-20 * kS2, 0, 21 + 20 * kC2 - 3 * kC2},
     {0, 0.02f, 21 - 1.5f * kC2}, {-20 * kS2, 0.02f, 21 + 20 * kC2 - 1.5f * kC2}, 0, false},
    {3, {}, {}, {}, {}, 2, true},
};

class LanePlacementTest : public LaneTest, public testing::WithParamInterface<LaneCase> {};

TEST_P(LanePlacementTest, ALaneLiesOnItsAngleFromThePlainSpotWithFillersOnlyWhenItTurns) {
  const LaneCase& k = GetParam();
  auto* lane = Find<BilliardsRoad>(Build(Around(F(LineType::Billiards, k.angle, 20, 0.0f)), false));
  ASSERT_NE(lane, nullptr);
  if (k.angle != 3) {
    ExpectNear(lane->MyWorldPos(), k.position);
    ExpectNear(lane->EndPos(), k.endPos);
    ExpectNear(lane->StartPoint()->transform()->position(), k.start);
    ExpectNear(lane->EndPoint()->transform()->position(), k.end);
    // The floor after carries on straight from the lane's end.
    ExpectNear(lane->NextFloor->MyWorldPos(), k.endPos + Vector3(0, 0, 3));
  }
  EXPECT_EQ(lane->IsRightStraight(), k.clockwise);
  ASSERT_EQ(lane->MeshMakers().size(), k.fillers);
  for (const auto& m : lane->MeshMakers())
    EXPECT_EQ(static_cast<Korvane::MeshMaker*>(m.get())->IsClockwise(), k.clockwise);
}

INSTANTIATE_TEST_SUITE_P(Angles, LanePlacementTest, testing::ValuesIn(kLanes));

TEST_F(LaneTest, TheCarIsHandedToTheLaneAtItsStartAndOnOnlyAfterLeavingItsEnd) {
  const int before = FloorTally::Passed(LineType::Billiards);
  StageCreater* creater = Build(Around(F(LineType::Billiards, 30, 12, 0.0f)));
  auto* lane = Find<BilliardsRoad>(creater);
  ASSERT_NE(lane, nullptr);
  const Vector3 start = lane->StartPoint()->transform()->position();
  Touch(TouchInfo::Began);
  bool onLane = false, leftLane = false;
  int offRoad = 0;
  for (int i = 0; i < 60 * 30 && car->MyState() == State::Operational; ++i) {
    Frames(1);
    const Vector3 p = car->MyWorldPos();
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(p + Vector3(0, 1, 0), engine::V3::down, hit, 3.0f, kRoadLayers)) ++offRoad;
    if (!onLane && car->CurrentFloor() == lane) {
      onLane = true;
      // Taken over once the car's nose is in the start point's box (half 1.5 deep; the car is 2.1
      // long, and drives a fifth of a unit a step), not before.
      EXPECT_GT(p.z, start.z - 1.5f - 1.05f - 0.25f);
      EXPECT_LT(p.z, start.z + 1.6f);
    }
    if (onLane && !leftLane && car->CurrentFloor() != lane) {
      leftLane = true;
      EXPECT_TRUE(lane->EndPoint()->IsPassed);
      EXPECT_EQ(car->CurrentFloor(), lane->NextFloor);
    }
  }
  EXPECT_TRUE(onLane);
  EXPECT_TRUE(leftLane);
  EXPECT_EQ(car->MyState(), State::Goal);
  EXPECT_EQ(offRoad, 0);
  EXPECT_EQ(events.deactivate, 0);
  // Past the lane the car runs on the road the lane moved aside.
  EXPECT_NEAR(car->MyWorldPos().x, lane->EndPos().x, 0.6f);
  EXPECT_EQ(FloorTally::Passed(LineType::Billiards), before + 1);
}

TEST_F(LaneTest, LaneCarsComeUpTheLaneAtTheRecordsRateAndStopAfterACrash) {
  auto* lane = Find<BilliardsCarRoad>(Build(Around(F(LineType::Billiards, 30, 12, 2.0f)), false));
  ASSERT_NE(lane, nullptr);
  Frames(60 * 4);
  auto cars = VehiclesOf(lane);
  ASSERT_FALSE(cars.empty());
  for (Obstacle* o : cars) {
    EXPECT_GT(engine::V3::Dot(o->Forward(), lane->Forward()), 0.99f);
    EXPECT_FLOAT_EQ(o->CurrentSpeed(), static_cast<float>(o->Speed()) * 2.0f);
    EXPECT_FLOAT_EQ(o->MaxDistance(), 12 * 3.3f);
  }
  lane->OnCrash();
  // Those on the lane drive out of it; none follow.
  Frames(60 * 6);
  EXPECT_TRUE(VehiclesOf(lane).empty());
}

TEST_F(LaneTest, ALaneWithoutARateCarriesNoCarsWhateverItsPooledFloorCarriedBefore) {
  StageCreater* creater = Build(Around(F(LineType::None)), false);
  BaseFloor* prev = creater->PrevSpawnFloor();
  auto* pool = Korvane::SpawnerManager::Instance();
  auto* lane = pool->Spawn<BilliardsCarRoad>(Korvane::SpawnerType::BilliardsRoad);
  ASSERT_NE(lane, nullptr);
  lane->Init(prev, F(LineType::Billiards, 30, 12, 2.0f), 40, 3, 99, 99);
  Frames(60 * 3);
  EXPECT_FALSE(VehiclesOf(lane).empty());
  lane->Deactivate();
  Frames(1);
  auto* again = pool->Spawn<BilliardsCarRoad>(Korvane::SpawnerType::BilliardsRoad);
  ASSERT_EQ(again, lane) << "the pool hands the same floor out again";
  again->Init(prev, F(LineType::Billiards, 30, 12, 0.0f), 40, 3, 99, 99);
  Frames(60 * 4);
  EXPECT_TRUE(VehiclesOf(again).empty());
}

TEST_F(LaneTest, AThreeLineLaneStartsPastTheNearLaneWithCarsComingUpBothSides) {
  auto* lane = Find<ThreeLineRoad>(Build(Around(F(LineType::ThreeLine, 30, 12, 0.0f), 6, 6), false));
  ASSERT_NE(lane, nullptr);
  // Crossing one lane 3 wide at 30 degrees takes 6 along the road. The plain spot is z 27 (six
  // floors of lead-in and six before).
  EXPECT_NEAR(lane->LineDiff(), 6.0f, 1e-4f);
  const float b = 27 + 6;
  ExpectNear(lane->MyWorldPos(), {3, 0.02f, b + 6 * kCos30 - 1.5f * kCos30});
  ExpectNear(lane->EndPos(), {6, 0, b + 12 * kCos30 - 3 * kCos30 + 6});
  ExpectNear(lane->StartPoint()->transform()->position(), {0, 0.02f, b - 1.5f * kCos30});
  // Both fillers: a fan and a band each.
  EXPECT_EQ(lane->MeshMakers().size(), 4u);
  Frames(60 * 4);
  for (LaneRoad* side : {lane->LeftLane(), lane->RightLane()}) {
    ASSERT_NE(side, nullptr);
    EXPECT_EQ(side->LaneLength(), 12);
    // A lane's width to either side of the middle one.
    EXPECT_NEAR(std::abs(engine::V3::Dot(side->MyWorldPos() - lane->MyWorldPos(), lane->MyTrans()->right())), 3.0f, 1e-3f);
    auto cars = VehiclesOf(side);
    ASSERT_FALSE(cars.empty());
    for (Obstacle* o : cars) EXPECT_GT(engine::V3::Dot(o->Forward(), lane->Forward()), 0.99f);
  }
  EXPECT_TRUE(VehiclesOf(lane).empty()) << "the middle lane is the player's";
}

struct DriveCase {
  const char* name;
  LevelTable::Floor floor;
  LineType kind;
};

void PrintTo(const DriveCase& c, std::ostream* os) { *os << c.name; }

class LaneDriveTest : public LaneTest, public testing::WithParamInterface<DriveCase> {};

TEST_P(LaneDriveTest, TheCarKeepsToTheRoadThroughTheLaneAndReachesTheGoal) {
  const int before = FloorTally::Passed(GetParam().kind);
  StageCreater* creater = Build(Around(GetParam().floor, 5, 6));
  auto* lane = Find<BilliardsRoad>(creater);
  ASSERT_NE(lane, nullptr);
  Touch(TouchInfo::Began);
  int offRoad = 0;
  bool stopped = false;
  for (int i = 0; i < 60 * 30 && car->MyState() == State::Operational; ++i) {
    Frames(1);
    // Halfway along the lane the finger lifts until the car stands, then drives on: steering
    // at walking pace must keep to the road as well.
    if (!stopped && car->CurrentFloor() == lane &&
        engine::V3::Distance(car->MyWorldPos(), lane->EndPoint()->transform()->position()) < 4.0f) {
      stopped = true;
      Touch(TouchInfo::Ended);
      Frames(60);
      Touch(TouchInfo::Began);
    }
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(car->MyWorldPos() + Vector3(0, 1, 0), engine::V3::down, hit, 3.0f, kRoadLayers))
      ++offRoad;
  }
  EXPECT_TRUE(stopped);
  EXPECT_EQ(car->MyState(), State::Goal);
  EXPECT_EQ(offRoad, 0);
  EXPECT_EQ(events.jump, 0);
  EXPECT_EQ(FloorTally::Passed(GetParam().kind), before + 1);
  // Back in the middle of the road the lane moved aside, not along its edge.
  ASSERT_NE(car->CurrentFloor(), nullptr);
  EXPECT_NEAR(car->MyWorldPos().x, car->CurrentFloor()->MyWorldPos().x, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, LaneDriveTest,
    testing::Values(DriveCase{"LeftLane", F(LineType::Billiards, -45, 16, 0.0f), LineType::Billiards},
                    DriveCase{"StraightBridge", F(LineType::Bridge, 0, 12, 0.0f), LineType::Bridge},
                    DriveCase{"TurnedBridge", F(LineType::Bridge, 30, 14, 0.0f), LineType::Bridge},
                    DriveCase{"Swerve", F(LineType::Horizontal, 30, 10, 0.0f), LineType::Horizontal},
                    DriveCase{"SwerveLeft", F(LineType::Horizontal, -25, 8, 0.0f), LineType::Horizontal},
                    DriveCase{"ShortSwerve", F(LineType::Horizontal, 25, 9, 0.0f), LineType::Horizontal},
                    DriveCase{"SteepLane", F(LineType::Billiards, 55, 20, 0.0f), LineType::Billiards},
                    DriveCase{"ThreeLines", F(LineType::ThreeLine, 40, 12, 0.0f), LineType::ThreeLine}),
    [](const testing::TestParamInfo<DriveCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lane_testing
