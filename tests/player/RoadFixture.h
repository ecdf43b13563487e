#pragma once
// The car on a chain of real floors built by the stage creator from the shipped pools.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/player/PlayerCar.h"
#include "game/stage/Goal.h"
#include "game/stage/LevelTable.h"
#include "game/stage/SpawnerManager.h"
#include "game/stage/SpawnerTable.h"
#include "game/stage/StageManager.h"
#include "game/stage/StageTable.h"
#include "tests/player/PlayerFixture.h"

namespace player_testing {

class RoadTest : public PlayerTest {
 protected:
  explicit RoadTest(std::string name) : roadName(std::move(name)) {
    LevelTable::ClearCache();
    StageTable::ClearCache();
    Korvane::SpawnerTable::ClearCache();
  }
  ~RoadTest() override { Goal::OnGoal.Clear(); }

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
    table->name = roadName;
    *table->floorList = std::move(floors);
    StageManager::Instance()->CreateStage(table);
    if (withCar) {
      // What the game controller does at the goal.
      Goal::OnGoal.Add([this] { car->OnGoal(); });
      car->Prepare();
      car->Init();
      Frames(2);
      car->Activate();
    }
    return creater;
  }

 private:
  std::string roadName;
};

}  // namespace player_testing
