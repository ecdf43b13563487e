/*
 * Checks how the car's model is built and replaced, and what it does in a crash: it gains a box,
 * may turn, and records a respawn point, read through PrevPos. Some tests call the model's
 * Deactivate directly, while others go through the car's own events to cover the whole path. Tests
 * with several cases replace the world and clear floors between them, because the old pointers die
 * with the old world.
 */
#include "engine/physics/CapsuleCollider.h"
#include "tests/player/PlayerFixture.h"

namespace player_testing {
namespace {

class PlayerModelTest : public PlayerTest {
 protected:
  // The cast is unchecked and relies on MakeCar having added a PlayerModel.
  PlayerModel* Model() { return static_cast<PlayerModel*>(car->Model()); }
  float ModelHeading() {
    float y = Model()->MyModelTrans()->localEulerAngles().y;
    // Maps angles above 180 to negative ones, so a turn of -5, read back as 355, compares as -5.
    return y > 180.0f ? y - 360.0f : y;
  }
};

TEST_F(PlayerModelTest, TheChosenCarIsBuiltWithItsCapsule) {
  BuildRoad(12);
  MakeCar();
  engine::GameObject* model = Model()->Model();
  ASSERT_NE(model, nullptr) << "the default car's model";
  EXPECT_EQ(model->name(), PlayerModel::Key);
  EXPECT_EQ(model->tag(), "Player");
  EXPECT_EQ(model->layer(), engine::LayerMask::NameToLayer("Player"));
  EXPECT_EQ(model->transform()->parent(), car->transform());
  auto* capsule = model->GetComponent<engine::CapsuleCollider>();
  ASSERT_NE(capsule, nullptr);
  EXPECT_EQ(capsule->direction(), 2);
  EXPECT_FLOAT_EQ(capsule->height(), 2.1f);
  EXPECT_FLOAT_EQ(capsule->radius(), 0.5f);
  EXPECT_EQ(capsule->center(), Vector3(0.0f, 0.47f, 0.0f));
  EXPECT_EQ(car->Collider()->MyCollider(), capsule);

  // A new car replaces the model: one capsule, the collider part follows it.
  car->ChangedCar();
  // The capsules are counted only after a frame, by which time the replaced model has to be gone.
  Frames(1);
  EXPECT_NE(Model()->Model(), model);
  EXPECT_EQ(car->GetComponentsInChildren<engine::CapsuleCollider>().size(), 1u);
  EXPECT_EQ(car->Collider()->MyCollider(), Model()->Model()->GetComponent<engine::CapsuleCollider>());
}

TEST_F(PlayerModelTest, AnObstacleCrashRecordsTheRespawnPointAndSpinsTheWreckByItsSide) {
  // The obstacle's place relative to the car, and the expected sign of the turn for an obstacle
  // heading toward +x (k = 1) at speed rate 0.5.
  struct Case {
    const char* where;
    Vector3 offset;
    float expected;
  };
  // The angle in the label runs from +x toward +z: (-3, -1.73) lies at -150 degrees, right ahead
  // at about 18, left ahead at about 162 and straight ahead at 90, where no turn is expected.
  for (const Case c : {Case{"right ahead", {3, 0, 1}, 5.0f}, Case{"right behind", {3, 0, -1}, -5.0f},
                       Case{"left ahead", {-3, 0, 1}, 15.0f}, Case{"behind left (-150 degrees)", {-3, 0, -1.73f}, 5.0f},
                       Case{"straight ahead", {0, 0, 3}, 0.0f}}) {
    SCOPED_TRACE(c.where);
    BuildRoad(12);
    MakeCar();
    Frames(5);
    // Read before the crash: the respawn point must be where the body was at that moment.
    const Vector3 at = body->position();
    Korvane::MapObject* opp = MakeObstacle(car->MyWorldPos() + c.offset, {1, 0, 0});
    Model()->Deactivate(opp, 0.5f);
    EXPECT_NEAR(ModelHeading(), c.expected, 0.01f);
    EXPECT_NEAR(engine::V3::Distance(Model()->PrevPos(), at), 0.0f, 1e-4f);
    EXPECT_NE(Model()->CrashBox(), nullptr);
    world = std::make_unique<engine::World>();
    // BuildRoad appends, so without this the next case would put its car on a floor of the
    // destroyed world.
    floors.clear();
  }
}

TEST_F(PlayerModelTest, AWallCrashAddsTheBoxButNeitherSpinsNorMovesTheRespawnPoint) {
  BuildRoad(12);
  MakeCar();
  const Vector3 before = Model()->PrevPos();
  // A null object means there was no obstacle, as when hitting a wall.
  Model()->Deactivate(nullptr, 0.5f);
  EXPECT_NE(Model()->CrashBox(), nullptr);
  EXPECT_EQ(ModelHeading(), 0.0f);
  EXPECT_EQ(Model()->PrevPos(), before);
  // A second crash replaces the box.
  engine::BoxCollider* first = Model()->CrashBox();
  Model()->Deactivate(nullptr, 0.5f);
  // Lets a frame pass before counting the boxes, so that only the second crash's box should be
  // left.
  Frames(1);
  EXPECT_NE(Model()->CrashBox(), first);
  EXPECT_EQ(Model()->Model()->GetComponents<engine::BoxCollider>().size(), 1u);
}

TEST_F(PlayerModelTest, WallAndWaterPutTheCarBackOnTheFirstSafeFloorAhead) {
  using T = Korvane::SpawnerType;
  // Floors 4 and 5 are over water and a gap; floor 3 is where the car is.
  BuildRoad(12, {T::AirSpace, T::AirSpace, T::AirSpace, T::River, T::Cliff, T::River, T::AirSpace});
  MakeCar(1);
  // Moves the mover on to floor 3 while the car stands on floor 1. Floors 3, 4 and 5 are River,
  // Cliff and River, so the first safe one is floor 6.
  mover->SkipFloor(floors[3]);
  car->OnSubmerged();
  EXPECT_EQ(Model()->PrevPos(), floors[6]->MyWorldPos());

  // Off the end of the chain the previous point stays.
  world = std::make_unique<engine::World>();
  floors.clear();
  // Clears the first car's counts so that the wall count below belongs to the second car alone.
  events = {};
  BuildRoad(12);
  // Changes the last two floors after building. From floor 10 on nothing safe is left, so the
  // search runs off the chain.
  floors[10]->Activate(T::River);
  floors[11]->Activate(T::Cliff);
  MakeCar(3);
  mover->SkipFloor(floors[10]);
  const Vector3 before = Model()->PrevPos();
  car->OnCrashedWall();
  EXPECT_EQ(events.wall, 1);
  EXPECT_EQ(Model()->PrevPos(), before);
}

TEST_F(PlayerModelTest, FrameOutPutsTheCarPastAGapOrWhereItLeft) {
  using T = Korvane::SpawnerType;
  {
    SCOPED_TRACE("a gap ahead is skipped");
    BuildRoad(12, {T::AirSpace, T::AirSpace, T::AirSpace, T::AirSpace, T::Cliff, T::Cliff});
    MakeCar(3);
    // The car is on floor 3 with Cliff on floors 4 and 5, so it should come back on floor 6.
    car->OnFrameOut();
    EXPECT_EQ(Model()->PrevPos(), floors[6]->MyWorldPos());
    world = std::make_unique<engine::World>();
    floors.clear();
  }
  {
    SCOPED_TRACE("plain road ahead: where the car left");
    BuildRoad(12);
    MakeCar(3);
    Frames(5);
    const Vector3 at = body->position();
    car->OnFrameOut();
    EXPECT_NEAR(engine::V3::Distance(Model()->PrevPos(), at), 0.0f, 1e-4f);
    world = std::make_unique<engine::World>();
    floors.clear();
  }
  {
    SCOPED_TRACE("nose steeply up: back onto the current floor");
    BuildRoad(12);
    MakeCar(3);
    // Kinematic, so that physics does not turn the body. Both the body and the transform get the
    // tilt because no frame passes to bring them into line before OnFrameOut.
    body->setIsKinematic(true);
    body->setRotation(engine::Quat::Euler(-60.0f, 0.0f, 0.0f));
    car->transform()->setRotation(engine::Quat::Euler(-60.0f, 0.0f, 0.0f));
    car->OnFrameOut();
    EXPECT_EQ(Model()->PrevPos(), floors[3]->MyWorldPos());
  }
}

TEST_F(PlayerModelTest, ContinuePutsTheCarBackUprightAtTheRespawnPoint) {
  BuildRoad(12);
  MakeCar(3);
  Korvane::MapObject* opp = MakeObstacle(car->MyWorldPos() + Vector3(3, 0, 1), {1, 0, 0});
  // Goes through the car's collision handler instead of the model's Deactivate, so the whole crash
  // path runs.
  car->OnCollideEnter(opp->gameObject());
  // Read before the wreck tumbles, since the car must return to this point and not to where the
  // wreck ends up.
  const Vector3 respawn = Model()->PrevPos();
  Frames(60);  // the wreck tumbles
  car->Reactivate();
  Frames(1);
  EXPECT_EQ(Model()->CrashBox(), nullptr);
  EXPECT_NEAR(engine::V3::Distance(car->MyWorldPos(), respawn + Vector3(0, 0.1f, 0)), 0.0f, 0.05f);
  // A dot product above 0.999 keeps the heading within about 2.6 degrees of the recorded one.
  EXPECT_GT(engine::V3::Dot(car->transform()->forward(), Model()->PrevForward()), 0.999f);
  // The model's own offset and turn from the crash must be undone too, not just the car's
  // position.
  EXPECT_EQ(Model()->MyLocalPos(), engine::V3::zero);
  EXPECT_NEAR(ModelHeading(), 0.0f, 1e-3f);
  EXPECT_TRUE(car->Collider()->MyCollider()->enabled());
}

}  // namespace
}  // namespace player_testing
