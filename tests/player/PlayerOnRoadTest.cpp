// The car on a chain of real floors built by the stage creator from the shipped pools.

#include "engine/scene/ComponentRegistry.h"
#include "game/player/PlayerCar.h"
#include "game/stage/Goal.h"
#include "game/stage/LevelTable.h"
#include "game/stage/SpawnerManager.h"
#include "game/stage/SpawnerTable.h"
#include "game/stage/StageManager.h"
#include "game/stage/StageTable.h"
#include "tests/player/PlayerFixture.h"

namespace player_testing {
namespace {

class PlayerOnRoadTest : public PlayerTest {
 protected:
  PlayerOnRoadTest() {
    // The goal's code lives in a library object nothing else here pulls in.
    if (!engine::ComponentRegistry::Has("Goal")) engine::ComponentRegistry::Register<Goal>();
    LevelTable::ClearCache();
    StageTable::ClearCache();
    Korvane::SpawnerTable::ClearCache();
  }
  ~PlayerOnRoadTest() override { Goal::OnGoal.Clear(); }

  StageCreater* Build(int plainFloors) {
    engine::GameObject* go = PlayerCar::Create({0.0f, 0.05f, 0.0f});
    car = go->GetComponent<PlayerProvider>();
    mover = go->GetComponent<PlayerMover>();
    body = go->GetComponent<engine::Rigidbody>();
    events.Watch(car);
    Korvane::SpawnerManager::Instance();
    StageCreater* creater = StageManager::Instance()->GetStageCreater();
    auto table = std::make_shared<LevelTable>();
    table->name = "Plain";
    *table->floorList = std::vector<LevelTable::Floor>(plainFloors, LevelTable::Floor(LineType::None, 0));
    StageManager::Instance()->CreateStage(table);
    // What the game controller does at the goal.
    Goal::OnGoal.Add([this] { car->OnGoal(); });
    car->Prepare();
    car->Init();
    Frames(2);
    car->Activate();
    return creater;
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

}  // namespace
}  // namespace player_testing
