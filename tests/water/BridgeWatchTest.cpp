// The autopilot's reading of drawbridges and gaps, on the shipped floors.

#include "game/bot/BridgeWatch.h"
#include "game/stage/water/Cliff.h"
#include "tests/lanes/LaneFixture.h"

namespace water_testing {
namespace {

using engine::Vector3;
using lane_testing::F;
using lane_testing::LaneTest;

std::vector<LevelTable::Floor> Level(std::initializer_list<LineType> water) {
  std::vector<LevelTable::Floor> out(4, F(LineType::None));
  for (LineType t : water) out.push_back(F(t));
  out.insert(out.end(), 6, F(LineType::None));
  return out;
}

class AutopilotWaterTest : public LaneTest {};

BaseFloor* FloorAt(StageCreater* c, float z) {
  for (BaseFloor* f = c->CurrentEndFloor(); f; f = f->NextFloor)
    if (std::abs(f->EndPos().z - z) < 0.1f) return f;
  return nullptr;
}

TEST_F(AutopilotWaterTest, TheAutopilotCrossesADrawbridgeOnlyWhenItHasSeenItComeDownAndItStaysDownLongEnough) {
  StageCreater* creater = Build(Level({LineType::MovableBridge, LineType::River, LineType::MovableBridge}), false);
  const float t0 = engine::Time::time();
  // Standing on the floor at z 12, its front 6 short of the first leaf's floor.
  const Vector3 pos(0, 0, 13.5f);
  BaseFloor* under = FloorAt(creater, 12.0f);
  ASSERT_NE(under, nullptr);
  bot::CarMotion car;
  car.maxSpeed = 12.0f;
  car.pushSeconds = 1.0f;
  car.stopSeconds = 0.9f;
  bot::RoadMemory road;
  bot::BridgeWatch watch;
  struct Sample {
    float at;
    bool open;
  };
  // Flat at first but not seen coming down; up; just down; down too long to make it over.
  std::vector<Sample> samples = {{1.0f, false}, {5.0f, false}, {10.7f, true}, {12.4f, false}, {15.0f, false}};
  size_t next = 0;
  while (next < samples.size()) {
    Frames(1);
    const float closed = watch.Closed(under, pos, engine::V3::forward, car, engine::Time::time(), road);
    if (engine::Time::time() - t0 < samples[next].at) continue;
    EXPECT_EQ(closed < 0.0f, samples[next].open) << "at " << samples[next].at;
    // A closed crossing is stopped short of: a unit before the overhang of a turned leaf.
    if (closed >= 0.0f) {
      EXPECT_NEAR(closed, (21.0f - 1.5f - 1.0f) - (13.5f + car.halfLength) - 1.0f, 1e-3f);
    }
    ++next;
  }
}

TEST_F(AutopilotWaterTest, TheAutopilotKeepsGoingOnceAGapIsTooCloseToStopBefore) {
  StageCreater* creater = Build(Level({LineType::Cliff}), false);
  BaseFloor* cliff = FloorAt(creater, 21.0f);
  ASSERT_NE(dynamic_cast<Cliff*>(cliff), nullptr);
  bot::CarMotion car;
  car.stopSeconds = 0.9f;
  bot::RoadMemory road;
  struct Case {
    float z, speed;
    bool atGap;
  };
  // The lip is at z 19.5; at 12 a second the car needs 3.6 to stop.
  for (Case k : {Case{15.0f, 12.0f, true}, Case{10.0f, 12.0f, false}, Case{17.0f, 0.0f, false}, Case{21.0f, 4.0f, true},
                 Case{26.0f, 12.0f, false}}) {
    car.speed = k.speed;
    BaseFloor* under = FloorAt(creater, std::round(k.z / 3.0f) * 3.0f);
    ASSERT_NE(under, nullptr);
    EXPECT_EQ(bot::BridgeWatch::AtGap(under, {0, 0, k.z}, engine::V3::forward, car, road), k.atGap) << k.z;
  }
}

}  // namespace
}  // namespace water_testing
