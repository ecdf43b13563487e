#pragma once
// The shipped floors, pools and car on a chain built by the stage creator, for the lanes and
// circles.

#include <memory>
#include <vector>

#include "game/player/PlayerCar.h"
#include "game/stage/Goal.h"
#include "game/stage/LevelTable.h"
#include "game/stage/SpawnerManager.h"
#include "game/stage/SpawnerTable.h"
#include "game/stage/StageManager.h"
#include "game/stage/StageTable.h"
#include "game/traffic/Obstacle.h"
#include "tests/player/PlayerFixture.h"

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

class LaneTest : public player_testing::PlayerTest {
 protected:
  LaneTest() {
    LevelTable::ClearCache();
    StageTable::ClearCache();
    Korvane::SpawnerTable::ClearCache();
  }
  ~LaneTest() override { Goal::OnGoal.Clear(); }

  /// Builds the chain; with a car, the car is started at the start of the road.
  StageCreater* Build(std::vector<LevelTable::Floor> floors, bool withCar = true) {
    if (withCar) {
      engine::GameObject* go = PlayerCar::Create({0.0f, 0.05f, 0.0f});
      car = go->GetComponent<PlayerProvider>();
      mover = go->GetComponent<PlayerMover>();
      body = go->GetComponent<engine::Rigidbody>();
      events.Watch(car);
    }
    Korvane::SpawnerManager::Instance();
    StageCreater* creater = StageManager::Instance()->GetStageCreater();
    auto table = std::make_shared<LevelTable>();
    table->name = "Lanes";
    *table->floorList = std::move(floors);
    StageManager::Instance()->CreateStage(table);
    if (withCar) {
      Goal::OnGoal.Add([this] { car->OnGoal(); });
      car->Prepare();
      car->Init();
      Frames(2);
      car->Activate();
    }
    return creater;
  }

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
