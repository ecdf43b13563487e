#pragma once
// The shipped floors, pools and car on a chain built by the stage creator, for the lanes and
// circles.

#include <memory>
#include <vector>

#include "game/stage/LevelTable.h"
#include "game/stage/StageCreater.h"
#include "game/traffic/Obstacle.h"
#include "tests/player/RoadFixture.h"

namespace lane_testing {

using engine::Vector3;
using player_testing::State;

inline LevelTable::Floor F(LineType type, int p1 = 0, int p2 = 0, float p3 = 0.0f) {
  LevelTable::Floor f(type, 0);
  f.freeParam1 = p1;
  f.freeParam2 = p2;
  f.freeParam3 = p3;
  return f;
}

/// `before` plain floors, the floor, `after` plain floors.
inline std::vector<LevelTable::Floor> Around(const LevelTable::Floor& f, int before = 4, int after = 6) {
  std::vector<LevelTable::Floor> out(before, F(LineType::None));
  out.push_back(f);
  out.insert(out.end(), after, F(LineType::None));
  return out;
}

inline void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

class LaneTest : public player_testing::RoadTest {
 protected:
  LaneTest() : RoadTest("Lanes") {}

  /// The first floor of the chain of type T.
  template <class T>
  static T* Find(StageCreater* c) {
    for (BaseFloor* f = c->CurrentEndFloor(); f; f = f->NextFloor)
      if (auto* t = dynamic_cast<T*>(f)) return t;
    return nullptr;
  }

  /// Active vehicles whose floor is `floor`.
  std::vector<Obstacle*> VehiclesOf(const BaseFloor* floor) {
    std::vector<Obstacle*> out;
    for (Obstacle* o : world->FindObjectsOfType<Obstacle>())
      if (o->MyFloor() == floor) out.push_back(o);
    return out;
  }
};

}  // namespace lane_testing
