// The near-miss zone around the car: traffic that passes through it scores the level's amount once
// per pass, counts for the tasks, only while the car is in play, and never for what touches the car.

#include <gtest/gtest.h>

#include "engine/core/LayerMask.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "game/economy/TaskManager.h"
#include "game/player/ActorBases.h"
#include "game/scoring/NearMissArea.h"
#include "game/scoring/ScoreManager.h"
#include "game/stage/LevelManager.h"
#include "tests/persistence/PrefsFixture.h"

namespace {

class SetState : public engine::Script<SetState, Korvane::ActorState> {
 public:
  void Set(State s) { myState = s; }
};

class Provider : public engine::Script<Provider, Korvane::ActorProvider> {};

/// Moves its kinematic body a fixed step along x every physics step.
class Drive : public engine::Script<Drive> {
 public:
  void FixedUpdate() override {
    auto* rb = GetComponent<engine::Rigidbody>();
    rb->MovePosition(rb->position() + engine::Vector3(0.25f, 0.0f, 0.0f));
  }
};

class NearMissAreaTest : public persistence_testing::PrefsTest {
 protected:
  /// The car at the origin with its 3 × 1 × 4 zone; a box of traffic that crosses it along x.
  void Build(Korvane::ActorState::State state, const std::string& trafficTag) {
    car = engine::GameObject::Create("Car");
    car->AddComponent<Provider>();
    carState = car->AddComponent<SetState>();
    carState->Set(state);
    engine::GameObject* zone = engine::GameObject::Create("Zone");
    zone->transform()->SetParent(car->transform(), false);
    auto* box = zone->AddComponent<engine::BoxCollider>();
    box->setSize({3.0f, 1.0f, 4.0f});
    box->setIsTrigger(true);
    area = zone->AddComponent<NearMissArea>();
    traffic = engine::GameObject::Create("Traffic");
    traffic->setTag(trafficTag);
    traffic->transform()->setPosition({-6.0f, 0.0f, 0.0f});
    traffic->AddComponent<engine::BoxCollider>();
    traffic->AddComponent<engine::Rigidbody>()->setIsKinematic(true);
    traffic->AddComponent<Drive>();
  }

  engine::GameObject* car = nullptr;
  engine::GameObject* traffic = nullptr;
  SetState* carState = nullptr;
  NearMissArea* area = nullptr;
};

TEST_F(NearMissAreaTest, TrafficThroughTheZoneScoresTheLevelsAmountOncePerEntry) {
  using State = Korvane::ActorState::State;
  struct Case {
    const char* what;
    State state;
    const char* tag;
    int level;
    int score, passBys;
  };
  const Case cases[] = {
      {"the first level pays 1", State::Operational, "Obstacle", 0, 1, 1},
      {"the seventh pays 7", State::Operational, "Obstacle", 6, 7, 1},
      {"from level 998 on it pays 999", State::Operational, "Obstacle", 1500, 999, 1},
      {"past the goal it still counts", State::Goal, "Obstacle", 4, 5, 1},
      {"a car out of play scores nothing", State::Ignore, "Obstacle", 4, 0, 0},
      {"what is not traffic scores nothing", State::Operational, "Untagged", 4, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    world.reset();
    world = std::make_unique<engine::World>();
    LevelManager::Instance()->UseLevel(c.level);
    ScoreManager* score = ScoreManager::Instance();
    score->CurrentScore = 0;
    const int passBysBefore = TaskManager::Instance()->GetTaskValue(TaskType::PassBy);
    Build(c.state, c.tag);
    Frames(120);  // 2 s: 25 units, in and out of the zone
    EXPECT_EQ(score->CurrentScore, c.score);
    EXPECT_EQ(TaskManager::Instance()->GetTaskValue(TaskType::PassBy) - passBysBefore, c.passBys);
  }
}

// What enters the zone is paid only when it leaves untouched: the vehicle that goes on to hit the
// car is never a near miss, nor is anything around a car that crashed, even after a continue.
TEST_F(NearMissAreaTest, OnlyTrafficThatLeavesTheZoneUntouchedIsPaid) {
  using State = Korvane::ActorState::State;
  enum class Midway { Nothing, TouchesTheCar, CarCrashesAndContinues, SomethingElseTouches, WreckIsCleared };
  struct Case {
    const char* what;
    Midway midway;
    int score;
  };
  const Case cases[] = {
      {"a clean pass pays once it is out", Midway::Nothing, 5},
      {"the vehicle that touches the car is no near miss", Midway::TouchesTheCar, 0},
      {"a crash drops what is inside, a continue does not bring it back", Midway::CarCrashesAndContinues, 0},
      {"a touch by another object leaves this one paid", Midway::SomethingElseTouches, 5},
      {"a vehicle wrecked beside the car and cleared away was never dodged", Midway::WreckIsCleared, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    world.reset();
    world = std::make_unique<engine::World>();
    LevelManager::Instance()->UseLevel(4);
    ScoreManager* score = ScoreManager::Instance();
    score->CurrentScore = 0;
    Build(State::Operational, "Obstacle");
    Frames(24);  // 6 units along: well inside the zone, not out of it
    ASSERT_EQ(area->Waiting(), 1);
    EXPECT_EQ(score->CurrentScore, 0) << "paid on the way in";
    switch (c.midway) {
      case Midway::Nothing: break;
      case Midway::TouchesTheCar: area->Touched(traffic); break;
      case Midway::CarCrashesAndContinues:
        carState->Set(State::Ignore);
        Frames(1);
        carState->Set(State::Operational);
        break;
      case Midway::SomethingElseTouches: area->Touched(car); break;
      case Midway::WreckIsCleared:
        traffic->setLayer(engine::LayerMask::NameToLayer("CrashedObstacle"));
        traffic->GetComponent<Drive>()->setEnabled(false);
        traffic->GetComponent<engine::BoxCollider>()->setEnabled(false);
        break;
    }
    Frames(96);
    EXPECT_EQ(score->CurrentScore, c.score);
    EXPECT_EQ(area->Waiting(), 0);
  }
}

}  // namespace
