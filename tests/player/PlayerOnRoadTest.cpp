// The car on a chain of real floors built by the stage creator from the shipped pools.

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/assets/Assets.h"
#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/player/PlayerCar.h"
#include "game/player/tutorial/TutorialStop.h"
#include "game/presentation/camera/CameraProvider.h"
#include "game/presentation/camera/TargetTrackingCamera.h"
#include "game/stage/Goal.h"
#include "game/stage/sides/Road.h"
#include "game/stage/sides/SideRoad.h"
#include "tests/player/RoadFixture.h"

namespace player_testing {
namespace {

class PlayerOnRoadTest : public RoadTest {
 protected:
  PlayerOnRoadTest() : RoadTest("Plain") {
    // The goal's code lives in a library object nothing else here pulls in.
    if (!engine::ComponentRegistry::Has("Goal")) engine::ComponentRegistry::Register<Goal>();
    if (!engine::ComponentRegistry::Has("Road")) engine::ComponentRegistry::Register<Road>();
    if (!engine::ComponentRegistry::Has("SideRoad")) engine::ComponentRegistry::Register<SideRoad>();
    if (!engine::ComponentRegistry::Has("Highway")) engine::ComponentRegistry::Register<Highway>();
    if (!engine::ComponentRegistry::Has("TutorialStop")) engine::ComponentRegistry::Register<TutorialStop>();
  }

  using RoadTest::Build;
  StageCreater* Build(int plainFloors) {
    return Build(std::vector<LevelTable::Floor>(plainFloors, LevelTable::Floor(LineType::None, 0)));
  }
};

TEST_F(PlayerOnRoadTest, TheCarFindsItsFloorDrivesToTheGoalAndParksAtTheEndOfTheRoad) {
  StageCreater* creater = Build(12);
  ASSERT_NE(car->CurrentFloor(), nullptr) << "a floor under the car at the start";
  EXPECT_EQ(car->CurrentFloor()->FloorId(), -3);

  Touch(TouchInfo::Began);
  bool reachedGoal = false;
  for (int i = 0; i < 60 * 30 && car->MyState() != State::Ignore; ++i) {
    Frames(1);
    reachedGoal = reachedGoal || car->MyState() == State::Goal;
    // The car rides on the road surface all the way.
    ASSERT_GT(car->MyWorldPos().y, -0.5f) << "frame " << i;
  }
  EXPECT_TRUE(reachedGoal);
  EXPECT_EQ(events.goal, 1);
  EXPECT_EQ(events.deactivate, 0);
  // Past the goal the car drove on by itself to the end of the chain and was put out of play there.
  EXPECT_EQ(car->MyState(), State::Ignore);
  EXPECT_GT(car->MyWorldPos().z, creater->GoalPos() + 3.0f * 20.0f);
  EXPECT_FALSE(mover->HasBraked());
}

TEST_F(PlayerOnRoadTest, FloorsBehindTheCarAreTakenAwayWhileItDrives) {
  StageCreater* creater = Build(40);
  Touch(TouchInfo::Began);
  Frames(60 * 5);
  ASSERT_EQ(car->MyState(), State::Operational);
  const int behind = car->CurrentFloor()->TotalFloorId() - creater->CurrentEndFloor()->TotalFloorId();
  EXPECT_GE(behind, 5);
  EXPECT_LE(behind, 8);
}

LevelTable::Floor F(LineType type, int slope = 0, int heading = 0) {
  LevelTable::Floor f(type, slope);
  f.horizontalAngle = heading;
  return f;
}

/// Plain floors, then `n` floors of `type` turned and pitched as given, then plain floors again.
std::vector<LevelTable::Floor> Stretch(LineType type, int n, int slope, int heading, int slopeBack = 0) {
  std::vector<LevelTable::Floor> out(4, F(LineType::None));
  for (int i = 0; i < n; ++i) out.push_back(F(i % 2 ? type : LineType::Building, slope, heading));
  for (int i = 0; i < n; ++i) out.push_back(F(type, slopeBack));
  for (int i = 0; i < 4; ++i) out.push_back(F(LineType::None));
  return out;
}

const uint32_t kRoadLayers = engine::LayerMask::GetMask({"PlayerRoad", "Floor"});

struct RoadCase {
  const char* name;
  std::vector<LevelTable::Floor> floors;
};

void PrintTo(const RoadCase& c, std::ostream* os) { *os << c.name; }

class PlayerOnTurnsTest : public PlayerOnRoadTest, public testing::WithParamInterface<RoadCase> {};

TEST_P(PlayerOnTurnsTest, TheCarKeepsToTheRoadAndReachesTheGoal) {
  StageCreater* creater = Build(GetParam().floors);
  Touch(TouchInfo::Began);
  int offRoad = 0;
  float worst = 0.0f;
  for (int i = 0; i < 60 * 30 && car->MyState() == State::Operational; ++i) {
    Frames(1);
    const Vector3 p = car->MyWorldPos();
    engine::RaycastHit hit;
    // Road straight under the middle of the car, at the height the car rides.
    if (!engine::Physics::Raycast(p + Vector3(0, 1, 0), engine::V3::down, hit, 3.0f, kRoadLayers)) {
      ++offRoad;
      continue;
    }
    worst = std::max(worst, std::abs(p.y - hit.point.y));
  }
  EXPECT_EQ(car->MyState(), State::Goal) << "stopped at z " << car->MyWorldPos().z << ", goal at "
                                         << creater->GoalPos();
  EXPECT_EQ(offRoad, 0) << "frames without road under the car";
  EXPECT_LT(worst, 0.5f) << "furthest from the road's height";
  EXPECT_EQ(events.deactivate, 0);
  EXPECT_EQ(events.jump, 0);
}

INSTANTIATE_TEST_SUITE_P(Roads, PlayerOnTurnsTest,
                         testing::Values(RoadCase{"JogLeft30OverStreets", Stretch(LineType::Road, 5, 0, -30)},
                                         RoadCase{"JogRight45OverStreets", Stretch(LineType::Road, 5, 0, 45)},
                                         RoadCase{"JogLeft45ByHouses", Stretch(LineType::Building, 5, 0, -45)},
                                         RoadCase{"HillUp8ThenDown", Stretch(LineType::Road, 3, -8, 0, 8)},
                                         RoadCase{"Dip14ThenUp", Stretch(LineType::Road, 3, 14, 0, -14)},
                                         RoadCase{"ClimbingJog", Stretch(LineType::Road, 4, -7, 30, 7)}),
                         [](const testing::TestParamInfo<RoadCase>& info) { return std::string(info.param.name); });

TEST_F(PlayerOnRoadTest, StreetLanesHaveGroundUnderThemOnTurnedAndSlopedFloors) {
  std::vector<LevelTable::Floor> floors = Stretch(LineType::Road, 4, 0, -45);
  for (const auto& f : Stretch(LineType::Road, 3, 10, 0, -10)) floors.push_back(f);
  for (const auto& f : Stretch(LineType::Highway, 2, 0, 30)) floors.push_back(f);
  StageCreater* creater = Build(floors);
  Frames(1);
  int streets = 0;
  for (BaseFloor* floor = creater->CurrentEndFloor(); floor; floor = floor->NextFloor) {
    auto* road = dynamic_cast<AirSpace*>(floor);
    SideRoad* side = road ? dynamic_cast<SideRoad*>(road->MySide()) : nullptr;
    if (!side) continue;
    ++streets;
    for (bool isRight : {true, false}) {
      const Vector3 entry = side->GetMaxPos(isRight, true);
      for (float d = 0.0f; d <= floor->RoadLength(); d += 2.5f) {
        // Lanes run square to the floor, turned or not.
        const Vector3 spot = entry + (isRight ? -side->StreetRight() : side->StreetRight()) * d;
        // The street itself carries its traffic, just under where the vehicles are put.
        bool carried = false;
        for (const engine::RaycastHit& hit :
             engine::Physics::RaycastAll(spot + Vector3(0, 1, 0), engine::V3::down, 2.0f)) {
          if (hit.collider->GetComponentInParent<SideRoad>() != side) continue;
          carried = true;
          // Bullet's ray test against a box lands within a couple of hundredths of its face,
          // depending on what else stands in the world.
          EXPECT_NEAR(hit.point.y, spot.y - 0.024f, 0.02f) << "floor " << floor->FloorId() << " at " << d;
        }
        EXPECT_TRUE(carried) << "floor " << floor->FloorId() << (isRight ? " right" : " left") << " lane at " << d;
      }
    }
  }
  EXPECT_GE(streets, 10);
}

TEST_F(PlayerOnRoadTest, TheTutorialStreetIsShorterThanAPlainOneAndItsTrafficEntersAtItsEnds) {
  StageCreater* creater = Build({LevelTable::Floor(LineType::Road, 0), LevelTable::Floor(LineType::Tutorial_start, 0),
                                 LevelTable::Floor(LineType::Road, 0), LevelTable::Floor(LineType::Tutorial_start, 0)});
  Frames(1);
  std::vector<float> plain, tutorial;
  for (BaseFloor* floor = creater->CurrentEndFloor(); floor; floor = floor->NextFloor) {
    auto* road = dynamic_cast<Road*>(floor);
    auto* side = road ? dynamic_cast<SideRoad*>(road->MySide()) : nullptr;
    if (!side) continue;
    const float across = engine::V3::Distance(side->GetMaxPos(true, false), side->GetMaxPos(false, false));
    EXPECT_NEAR(across, floor->RoadLength(), 1e-3f) << "floor " << floor->FloorId();
    (dynamic_cast<TutorialStop*>(floor) ? tutorial : plain).push_back(floor->RoadLength());
  }
  ASSERT_EQ(plain.size(), 2u);
  // Every placing starts from the stage's length: no street is shortened twice.
  ASSERT_EQ(tutorial.size(), 2u);
  for (float length : tutorial) EXPECT_NEAR(length, plain[0] * TutorialStop::kStreetLengthRate, 1e-3f);
  EXPECT_NEAR(plain[0], plain[1], 1e-3f);
}

// The play camera as the shipped scene places it, behind a car driving at top speed: the car sits
// in the lower third of the picture, and more than five floors of road ahead show below the
// in-play display across the top fifth.
TEST_F(PlayerOnRoadTest, AtTopSpeedTheCarSitsLowAndFiveFloorsAheadShowBelowTheDisplay) {
  const auto text = engine::Assets::LoadText("Scenes/Main.scene");
  ASSERT_TRUE(text);
  const nlohmann::json scene = nlohmann::json::parse(*text);
  nlohmann::json placed;
  for (const auto& o : scene["objects"])
    if (o.value("name", "") == "Main Camera") placed = o;
  ASSERT_TRUE(placed.is_object());
  auto* go = engine::GameObject::Create("Main Camera");
  go->setTag("MainCamera");
  auto* cam = go->AddComponent<engine::Camera>();
  go->transform()->setPosition({placed["position"][0], placed["position"][1], placed["position"][2]});
  go->transform()->setEulerAngles({placed["rotation"][0], placed["rotation"][1], placed["rotation"][2]});
  go->AddComponent<Korvane::CameraProvider>();
  auto* tracker = go->AddComponent<Korvane::TargetTrackingCamera>();
  for (const auto& c : placed["components"]) {
    if (c["type"] == "Camera") cam->setFieldOfView(c["fieldOfView"]);
    if (c["type"] == "TargetTrackingCamera") {
      tracker->speed = c.value("speed", 10);
      tracker->lookAhead = c.value("lookAhead", 0.0f);
    }
  }
  tracker->trackType = Korvane::TargetTracker::TrackType::DiffSync;
  tracker->isSyncDirection = false;
  tracker->UpdateIsTrack(true);
  Build(60);
  tracker->OnActivate();
  Touch(TouchInfo::Began);
  Frames(4 * 60);
  ASSERT_GT(mover->CurrentSpeedRate(), 0.99f);
  ASSERT_EQ(car->MyState(), State::Operational);
  // The middle of the car's body, clear inside the lower third.
  const engine::Vector3 at = car->MyWorldPos() + engine::Vector3(0.0f, 0.4f, 0.0f);
  EXPECT_LT(cam->WorldToViewportPoint(at).y, 0.3f) << "the car sits above the lower third";
  EXPECT_GT(cam->WorldToViewportPoint(at).y, 0.15f) << "too close to the frame-out line";
  const engine::Vector3 fiveFloorsOn = at + engine::Vector3(0.0f, 0.0f, 5.0f * 3.0f + 1.5f);
  EXPECT_LT(cam->WorldToViewportPoint(fiveFloorsOn).y, 0.8f) << "the road five floors ahead is under the display";
}

}  // namespace
}  // namespace player_testing
