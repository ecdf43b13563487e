// Drawbridges, rivers and cliffs on a chain built from the shipped templates: where a leaf lies,
// how it tilts, what the water does to a car and what the fall does to a run.

#include <cmath>

#include "engine/physics/CapsuleCollider.h"
#include "engine/render/ParticleSystem.h"
#include "game/presentation/camera/CameraProvider.h"
#include "game/presentation/camera/TargetTracker.h"
#include "game/presentation/effects/BaseEffect.h"
#include "game/stage/water/Cliff.h"
#include "game/stage/water/MovableBridge.h"
#include "game/stage/water/Waterway.h"
#include "tests/lanes/LaneFixture.h"

namespace water_testing {
namespace {

using engine::Vector3;
using lane_testing::F;
using lane_testing::LaneTest;
using player_testing::State;

/// Four plain floors, then `water`, then six plain floors.
std::vector<LevelTable::Floor> Level(std::initializer_list<LineType> water) {
  std::vector<LevelTable::Floor> out(4, F(LineType::None));
  for (LineType t : water) out.push_back(F(t));
  out.insert(out.end(), 6, F(LineType::None));
  return out;
}

class WaterTest : public LaneTest {
 protected:
  std::vector<MovableBridge*> Bridges(StageCreater* c) {
    std::vector<MovableBridge*> out;
    for (BaseFloor* f = c->CurrentEndFloor(); f; f = f->NextFloor)
      if (auto* b = dynamic_cast<MovableBridge*>(f)) out.push_back(b);
    return out;
  }
  /// The river's own water, laid beside the floor of the River record.
  Waterway* RiverWater(StageCreater* c) {
    for (BaseFloor* f = c->CurrentEndFloor(); f; f = f->NextFloor)
      if (f->MyFloorInfo().lineType == LineType::River)
        if (auto* air = dynamic_cast<AirSpace*>(f)) return dynamic_cast<Waterway*>(air->MySide());
    return nullptr;
  }
  engine::Collider* CarBody() { return car->gameObject()->GetComponentInChildren<engine::CapsuleCollider>(); }
  void Until(float t0, float seconds) {
    while (engine::Time::time() - t0 < seconds) Frames(1);
  }
  /// The car waits at the start until touched.
  void Hold() {
    Touch(TouchInfo::Ended);
    Frames(1);
    ASSERT_LT(car->MyWorldPos().z, 1.0f);
  }
  /// A tracker standing in for the tracking camera.
  Korvane::TargetTracker* Tracker() {
    auto* tracker = engine::GameObject::Create("Camera")->AddComponent<Korvane::TargetTracker>();
    tracker->UpdateIsTrack(true);
    Korvane::CameraProvider::Instance()->UpdateTracker(tracker);
    return tracker;
  }
};

struct StepCase {
  const char* name;
  std::vector<LineType> water;
  // Per leaf: whether a river follows it, and the floor's z.
  std::vector<std::pair<bool, float>> leaves;
};

void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

// Lead-in floors end at z 6, so the level's fifth record lies at z 21.
const StepCase kSteps[] = {
    {"river between two leaves",
     {LineType::MovableBridge, LineType::River, LineType::MovableBridge},
     {{true, 21.0f}, {false, 27.0f}}},
    {"lone leaf", {LineType::MovableBridge}, {{false, 21.0f}}},
    {"leaf last of the level", {LineType::MovableBridge}, {{false, 21.0f}}},
};

class DrawbridgeStepTest : public WaterTest, public testing::WithParamInterface<StepCase> {};

TEST_P(DrawbridgeStepTest, ALeafBeforeARiverStaysWhileAnyOtherIsTurnedAndPushedForward) {
  const StepCase& k = GetParam();
  std::vector<LevelTable::Floor> floors(4, F(LineType::None));
  for (LineType t : k.water) floors.push_back(F(t));
  if (std::string(k.name) != "leaf last of the level") floors.insert(floors.end(), 6, F(LineType::None));
  StageCreater* creater = Build(floors, false);
  std::vector<MovableBridge*> bridges = Bridges(creater);
  ASSERT_EQ(bridges.size(), k.leaves.size());
  for (size_t i = 0; i < bridges.size(); ++i) {
    MovableBridge* b = bridges[i];
    const auto [isStart, z] = k.leaves[i];
    EXPECT_EQ(b->IsStart(), isStart) << i;
    // Pushed by 0.65 of a floor (1.95 with floors 3 deep); its end, and the next floor, stay put.
    EXPECT_NEAR(b->MyWorldPos().z, z + (isStart ? 0.0f : 1.95f), 1e-3f) << i;
    EXPECT_NEAR(b->EndPos().z, z, 1e-3f) << i;
    if (b->NextFloor) {
      EXPECT_NEAR(b->NextFloor->MyWorldPos().z, z + 3.0f, 1e-3f) << i;
    }
    // The leaf opens toward the water: forward for the first, back for a turned one.
    EXPECT_NEAR(b->Bridge()->Forward().z, isStart ? 1.0f : -1.0f, 1e-3f) << i;
    EXPECT_NEAR(b->OpenAngle(), 0.0f, 1e-2f) << i;
  }
  if (bridges.size() == 2) {
    // The two leaves' tips meet over the river.
    auto tip = [](MovableBridge* b) { return b->Bridge()->MyWorldPos() + b->Bridge()->Forward() * 3.975f; };
    EXPECT_NEAR(tip(bridges[0]).z, tip(bridges[1]).z, 1e-3f);
    EXPECT_NEAR(tip(bridges[0]).y, tip(bridges[1]).y, 1e-3f);
  }
}

INSTANTIATE_TEST_SUITE_P(Records, DrawbridgeStepTest, testing::ValuesIn(kSteps));

TEST_F(WaterTest, BothLeavesStayDownThreeSecondsRiseFortyDegreesInThreeAndRepeatEveryTenAndAHalf) {
  StageCreater* creater = Build(Level({LineType::MovableBridge, LineType::River, LineType::MovableBridge}), false);
  const float t0 = engine::Time::time();
  std::vector<MovableBridge*> bridges = Bridges(creater);
  ASSERT_EQ(bridges.size(), 2u);
  struct Sample {
    float at, angle;
  };
  for (Sample s : {Sample{1.0f, 0.0f},
                   {2.9f, 0.0f},
                   {4.5f, 20.0f},
                   {6.1f, 40.0f},
                   {7.4f, 40.0f},
                   {9.0f, 20.0f},
                   {10.6f, 0.0f},
                   {13.4f, 0.0f},
                   {15.0f, 20.0f},
                   {17.0f, 40.0f},
                   {21.2f, 0.0f}}) {
    Until(t0, s.at);
    for (MovableBridge* b : bridges) {
      EXPECT_NEAR(b->OpenAngle(), s.angle, 1.0f) << "at " << s.at;
      // An open leaf is no road: its deck stops carrying cars.
      auto* deck = b->Bridge()->transform()->Find("Deck")->GetComponent<engine::Collider>();
      EXPECT_EQ(deck->enabled(), s.angle == 0.0f) << "at " << s.at;
    }
  }
}

TEST_F(WaterTest, ACarCrossesALoweredDrawbridgeAndTheRiverUnderIt) {
  Build(Level({LineType::MovableBridge, LineType::River, LineType::MovableBridge}));
  const float t0 = engine::Time::time();
  Hold();
  // Set off so as to reach the first leaf just after it comes down at 10.5 s.
  Until(t0, 8.6f);
  Touch(TouchInfo::Began);
  for (int i = 0; i < 60 * 20 && car->MyState() == State::Operational; ++i) Frames(1);
  EXPECT_EQ(car->MyState(), State::Goal);
  EXPECT_EQ(events.submerged, 0);
  EXPECT_EQ(events.deactivate, 0);
  EXPECT_EQ(gameOvers, 0);
}

TEST_F(WaterTest, ACarDrivingOntoARaisedDrawbridgeSinksWithASplashAndTheRunEnds) {
  StageCreater* creater = Build(Level({LineType::MovableBridge, LineType::River, LineType::MovableBridge}));
  Korvane::TargetTracker* tracker = Tracker();
  const float t0 = engine::Time::time();
  Hold();
  // Arrives while both leaves stand up.
  Until(t0, 4.5f);
  Touch(TouchInfo::Began);
  Waterway* sunkIn = nullptr;
  for (int i = 0; i < 60 * 10 && !sunkIn; ++i) {
    Frames(1);
    for (Waterway* w : world->FindObjectsOfType<Waterway>())
      if (w->IsSubmerged()) sunkIn = w;
  }
  ASSERT_NE(sunkIn, nullptr);
  EXPECT_EQ(sunkIn, RiverWater(creater));
  EXPECT_EQ(events.submerged, 1);
  EXPECT_EQ(events.deactivate, 1);
  EXPECT_EQ(car->MyState(), State::Ignore);
  EXPECT_FALSE(tracker->playTracking);
  EXPECT_FALSE(sunkIn->WaterModel()->MyCollider()->enabled());
  engine::ParticleSystem* splash = sunkIn->SplashEffect()->MyEffect();
  EXPECT_TRUE(splash->isPlaying());
  // Over the car, 2.6 above the water model.
  const Vector3 at = sunkIn->SplashEffect()->transform()->position();
  EXPECT_NEAR(at.z, car->MyWorldPos().z, 1.5f);
  EXPECT_NEAR(at.y, sunkIn->WaterModel()->transform()->position().y + 2.6f, 1e-3f);
  EXPECT_EQ(gameOvers, 0);
  Frames(40);
  EXPECT_EQ(gameOvers, 1);
}

TEST_F(WaterTest, AnOpenLeafIsNoRampTheCarDropsIntoTheRiverWhereverTheLeafStands) {
  // Set off so as to meet the first leaf rising, standing full open, and on its way down (when a
  // leaf would make the steepest ramp); the last one meets it down again and crosses.
  struct Case {
    float setOff;
    bool crosses;
  };
  for (Case k : {Case{3.6f, false}, Case{5.0f, false}, Case{6.5f, false}, Case{7.5f, false}, Case{8.6f, true}}) {
    SCOPED_TRACE(k.setOff);
    world = std::make_unique<engine::World>();
    events = {};
    gameOvers = 0;
    Build(Level({LineType::MovableBridge, LineType::River, LineType::MovableBridge}));
    const float t0 = engine::Time::time();
    Hold();
    Until(t0, k.setOff);
    Touch(TouchInfo::Began);
    float highest = car->MyWorldPos().y;
    for (int i = 0; i < 60 * 20 && car->MyState() == State::Operational; ++i) {
      Frames(1);
      highest = std::max(highest, car->MyWorldPos().y);
    }
    EXPECT_LT(highest, 0.3f) << "the car never rises off the road";
    EXPECT_EQ(car->MyState(), k.crosses ? State::Goal : State::Ignore);
    EXPECT_EQ(events.submerged, k.crosses ? 0 : 1);
  }
}

TEST_F(WaterTest, TheWaterTakesACarOnceAndACarAlreadyOutOfPlayOnlyMarksIt) {
  struct Case {
    bool outOfPlay;
    int submerged;
    bool splash;
  };
  for (Case k : {Case{false, 1, true}, Case{true, 0, false}}) {
    SCOPED_TRACE(k.outOfPlay ? "out of play" : "driving");
    world = std::make_unique<engine::World>();
    events = {};
    gameOvers = 0;
    StageCreater* creater = Build(Level({LineType::MovableBridge, LineType::River, LineType::MovableBridge}));
    if (k.outOfPlay) car->Deactivate();
    const int deactivated = events.deactivate;
    Waterway* water = RiverWater(creater);
    ASSERT_NE(water, nullptr);
    ASSERT_FALSE(water->IsSubmerged());
    water->OnHittedEnter(CarBody());
    water->OnHittedEnter(CarBody());
    EXPECT_TRUE(water->IsSubmerged());
    EXPECT_EQ(events.submerged, k.submerged);
    EXPECT_EQ(events.deactivate - deactivated, k.submerged);
    EXPECT_EQ(water->SplashEffect()->MyEffect()->isPlaying(), k.splash);
    EXPECT_EQ(water->WaterModel()->MyCollider()->enabled(), !k.splash);
    Frames(40);
    EXPECT_EQ(gameOvers, k.submerged);
    // Back from the pool the water is fresh again.
    water->Deactivate();
    water->Activate(Korvane::SpawnerType::Waterway);
    EXPECT_FALSE(water->IsSubmerged());
    EXPECT_TRUE(water->WaterModel()->MyCollider()->enabled());
  }
}

TEST_F(WaterTest, ACarDroppedIntoACliffsGapEndsTheRunOnlyWhileTheGameIsPlayed) {
  for (bool isPlaying : {true, false}) {
    SCOPED_TRACE(isPlaying ? "playing" : "not playing");
    world = std::make_unique<engine::World>();
    events = {};
    gameOvers = 0;
    playing = isPlaying;
    StageCreater* creater = Build(Level({LineType::Cliff}));
    auto* cliff = Find<Cliff>(creater);
    ASSERT_NE(cliff, nullptr);
    // Over the open part of the floor, just below the road.
    const Vector3 gap = cliff->MyWorldPos() + Vector3(0.0f, -0.8f, -0.6f);
    car->transform()->setPosition(gap);
    body->setPosition(gap);
    Frames(90);
    EXPECT_EQ(gameOvers, isPlaying ? 1 : 0);
  }
}

TEST_F(WaterTest, ACarAtSpeedClearsACliffsGapOntoTheLowerRoad) {
  std::vector<LevelTable::Floor> floors = Level({LineType::Cliff});
  floors[4].step = -1;
  StageCreater* creater = Build(floors);
  auto* cliff = Find<Cliff>(creater);
  ASSERT_NE(cliff, nullptr);
  // The chasm's floor lies deep below the road, out of the way of the fall.
  ASSERT_NE(cliff->MySide(), nullptr);
  EXPECT_LT(cliff->MySide()->MyWorldPos().y, cliff->MyWorldPos().y - 7.0f);
  Touch(TouchInfo::Began);
  for (int i = 0; i < 60 * 20 && car->MyState() == State::Operational; ++i) Frames(1);
  EXPECT_EQ(car->MyState(), State::Goal);
  EXPECT_EQ(gameOvers, 0);
  EXPECT_EQ(events.deactivate, 0);
}

}  // namespace
}  // namespace water_testing
