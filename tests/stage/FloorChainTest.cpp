// The floor chain built from level tables with small floor, goal, ground and vehicle templates.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/core/LayerMask.h"
#include "game/geometry/MeshMaker.h"
#include "game/stage/AirSpace.h"
#include "game/stage/FloorPlayer.h"
#include "game/stage/Goal.h"
#include "game/stage/SpawnerManager.h"
#include "game/stage/StageManager.h"
#include "tests/stage/StageFixture.h"
#include "tests/support/SceneFixture.h"

using engine::LogCapture;
using engine::Vector3;
using Korvane::SpawnerType;

namespace {

// Stands in for the player's provider: a state, a floor and the three events.
class ChainPlayer : public engine::Script<ChainPlayer>, public FloorPlayer {
 public:
  // The events are handed out by reference, so a test that invokes one on this object reaches the
  // handlers the stage registered through the interface.
  engine::Event<>& OnActivateAction() override { return activate; }
  engine::Event<>& OnReactivateAction() override { return reactivate; }
  engine::Event<>& OnDeactivateAction() override { return deactivate; }
  int PlayerState() const override { return state; }
  BaseFloor* CurrentFloor() const override { return floor; }

  engine::Event<> activate, reactivate, deactivate;
  int state = FloorPlayer::Operational;
  BaseFloor* floor = nullptr;
};

// Counts whole-line matches only; text that merely contains the wanted words is not counted. A
// test can therefore assert that a message came out exactly once.
int Lines(const LogCapture& log, std::string_view text) {
  return static_cast<int>(std::count_if(log.lines().begin(), log.lines().end(), [&](const auto& l) { return l.text == text; }));
}

// The floors are written through floorList, so a new LevelTable must already own a list. The name
// "Test" is what the level name log line is later checked against.
std::shared_ptr<LevelTable> Table(std::vector<LevelTable::Floor> floors) {
  auto t = std::make_shared<LevelTable>();
  t->name = "Test";
  *t->floorList = std::move(floors);
  return t;
}

// The heading is an absolute direction in degrees, not a turn added to the floor before: records
// of 90, 90, 0 go right, stay right, then face forward again.
LevelTable::Floor F(LineType type, int slope = 0, int step = 0, int heading = 0) {
  LevelTable::Floor f(type, slope);
  f.step = step;
  f.horizontalAngle = heading;
  return f;
}

std::vector<LevelTable::Floor> Plain(int n) { return std::vector<LevelTable::Floor>(n, F(LineType::None)); }

// Compares axis by axis, so a failure names the coordinate that is off. The tolerance absorbs
// rounding that builds up along the chain.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

class FloorChainTest : public stage_testing::StageTest {
 protected:
  FloorChainTest() : StageTest(CROSSWAY_TEST_DATA "/floors") {}

  /// The registry and the stage manager (with its creator), after the player when there is one.
  StageCreater* Creater(bool withPlayer = false) {
    if (withPlayer) {
      player = engine::GameObject::Create("Player")->AddComponent<ChainPlayer>();
    }
    // Called only for its effect: the registry has to exist before the stage manager below is
    // first asked for.
    Korvane::SpawnerManager::Instance();
    return StageManager::Instance()->GetStageCreater();
  }

  // Starts at the oldest floor still standing and follows NextFloor until null. After removals,
  // index 0 is therefore no longer total id 0, and a floor outside the links, such as the goal,
  // does not show up.
  static std::vector<BaseFloor*> Chain(StageCreater* c) {
    std::vector<BaseFloor*> out;
    for (BaseFloor* f = c->CurrentEndFloor(); f; f = f->NextFloor) out.push_back(f);
    return out;
  }

  // Set only by Creater(true). The object belongs to the world, so a test that replaces the world
  // must call Creater(true) again before using this pointer.
  ChainPlayer* player = nullptr;
};

TEST_F(FloorChainTest, LeadInFloorsTheLevelTheGoalAndTheTrailingFloors) {
  StageCreater* c = Creater();
  LogCapture log;
  c->CreateStage(Table(Plain(3)));
  EXPECT_EQ(Lines(log, "LevelName: Test"), 1);

  auto chain = Chain(c);
  // Six lead-in floors, one floor for each of the three records, then thirty trailing floors: 39
  // in all. Record n is therefore chain[6 + n], which the other tests rely on.
  ASSERT_EQ(chain.size(), 6u + 3u + 30u);
  const float z[] = {-9, -6, -3, 0, 3, 6, 9, 12, 15};
  // The floor id is the record's index, with the lead-in counting up from -6 to -1. The total id
  // runs from 0 at the oldest floor, so record 0 has total id 6.
  const int id[] = {-6, -5, -4, -3, -2, -1, 0, 1, 2};
  for (int i = 0; i < 9; ++i) {
    SCOPED_TRACE(i);
    ExpectNear(chain[i]->MyWorldPos(), {0, 0, z[i]});
    EXPECT_EQ(chain[i]->FloorId(), id[i]);
    EXPECT_EQ(chain[i]->TotalFloorId(), i);
    EXPECT_EQ(chain[i]->PrevFloor, i ? chain[i - 1] : nullptr);
  }
  // Trailing floors belong to no record and share the id -10.
  for (size_t i = 9; i < chain.size(); ++i) EXPECT_EQ(chain[i]->FloorId(), -10);
  EXPECT_EQ(c->PrevSpawnFloor(), chain.back());
  EXPECT_EQ(c->TotalSpawnFloorCount(), 39);

  // The goal lies over the first trailing floor and is not part of the chain.
  BaseFloor* goal = c->GoalFloor();
  ASSERT_NE(goal, nullptr);
  // The goal's id is the record count, 3, and its total id is 6 + 3 = 9. Record 0 lies at z 9 and
  // floors are 3 long, so the goal is at 9 + 3 * 3 = 18, raised 0.03 above the road.
  EXPECT_EQ(goal->FloorId(), 3);
  EXPECT_EQ(goal->TotalFloorId(), 9);
  EXPECT_NEAR(c->GoalPos(), 18.0f, 1e-3f);
  EXPECT_NEAR(goal->MyWorldPos().y, 0.03f, 1e-4f);
  EXPECT_EQ(std::count(chain.begin(), chain.end(), goal), 0);

  // The same table again builds nothing more.
  auto same = c->CurrentTable();
  c->CreateStage(same);
  EXPECT_EQ(c->TotalSpawnFloorCount(), 39);
}

// At most 100 records are built at once. With 100 the chain is complete: 6 + 100 + 30 = 136. With
// 101 it stops at 6 + 100 = 106, without goal or trailing floors, until CreateNextFloor adds the
// last record and closes the level at 137.
TEST_F(FloorChainTest, LongLevelsBuildTheirLastRecordsAhead) {
  struct Case {
    int records, builtAtOnce, chainAtOnce;
    bool goalAtOnce;
  };
  for (Case k : {Case{100, 100, 136, true}, Case{101, 100, 106, false}}) {
    SCOPED_TRACE(k.records);
    // A fresh world for each case keeps the floors and counts of the previous case out of this
    // one.
    world = std::make_unique<engine::World>();
    StageCreater* c = Creater();
    c->CreateStage(Table(Plain(k.records)));
    EXPECT_EQ(c->CurrentIndex(), k.builtAtOnce);
    EXPECT_EQ(static_cast<int>(Chain(c).size()), k.chainAtOnce);
    EXPECT_EQ(c->GoalFloor() != nullptr, k.goalAtOnce);
    // For 100 records this call must change nothing, since the level is already complete; for 101
    // it has one record left to build.
    StageManager::Instance()->CreateNextFloor();
    EXPECT_TRUE(c->IsCreatedAllFloor());
    ASSERT_NE(c->GoalFloor(), nullptr);
    EXPECT_EQ(c->GoalFloor()->FloorId(), k.records);
    EXPECT_EQ(static_cast<int>(Chain(c).size()), 6 + k.records + 30);
  }
}

TEST_F(FloorChainTest, SlopesAndStepsCarryOnToTheFloorsAfterThem) {
  StageCreater* c = Creater();
  c->CreateStage(Table({F(LineType::None, 0, 2), F(LineType::None, 10), F(LineType::None)}));
  auto chain = Chain(c);
  BaseFloor* stepped = chain[6];
  // The step lifts this floor and everything after it: the road does not come back down to y 0.
  ExpectNear(stepped->MyWorldPos(), {0, 2, 9});
  // EndPos gives the floor's centre here, z 9, and not its far edge at z 10.5.
  ExpectNear(chain[7]->PrevFloor->EndPos(), {0, 2, 9});
  // Half a flat floor, then half a floor pitched down by 10 degrees.
  const float a = 10.0f * engine::Mathf::Deg2Rad;
  // With sin 10° about 0.174 and cos 10° about 0.985, the centre drops by 0.26 to y 1.74 and lands
  // at z 11.98. A positive slope angle leads downhill.
  ExpectNear(chain[7]->MyWorldPos(), {0, 2 - 1.5f * std::sin(a), 9 + 1.5f + 1.5f * std::cos(a)});
  EXPECT_NEAR(chain[7]->Forward().y, -std::sin(a), 1e-4f);
  // The last record has slope 0, so it is level again but stays at the height the slope ended on,
  // about y 1.48.
  ExpectNear(chain[8]->MyWorldPos(), chain[7]->MyWorldPos() + Vector3(0, -1.5f * std::sin(a), 1.5f * std::cos(a) + 1.5f));
}

TEST_F(FloorChainTest, CornersTurnTheRoadWithACurvedFiller) {
  StageCreater* c = Creater();
  c->CreateStage(Table({F(LineType::None), F(LineType::None, 0, 0, 90), F(LineType::None, 0, 0, 90),
                        F(LineType::None, 0, 0, 0)}));
  auto chain = Chain(c);
  BaseFloor* right = chain[7];
  // A heading of 90 points along +x. The second 90 adds no further turn, and the 0 after it turns
  // the road back.
  ExpectNear(right->Forward(), engine::V3::right);
  ExpectNear(chain[8]->Forward(), engine::V3::right);
  ExpectNear(chain[9]->Forward(), engine::V3::forward);
  // Turned about the inner corner of the turn.
  ExpectNear(right->MyWorldPos(), {3, 0, 12});
  // One floor length of 3 further along the new heading, from x 3 to x 6.
  ExpectNear(chain[8]->MyWorldPos(), {6, 0, 12});

  ASSERT_NE(right->Filler(), nullptr);
  EXPECT_EQ(chain[8]->Filler(), nullptr);  // same heading: joined straight
  ASSERT_NE(chain[9]->Filler(), nullptr);  // back to 0: a left-hand corner
  auto* maker = dynamic_cast<Korvane::MeshMaker*>(right->Filler());
  ASSERT_NE(maker, nullptr);
  // The 60 indices make 20 triangles over 22 shared vertices.
  EXPECT_EQ(maker->Mesh()->vertices.size(), 22u);
  EXPECT_EQ(maker->Mesh()->triangles().size(), 60u);
  // A right-hand corner is anchored on the inner (right) corner of the previous floor.
  ExpectNear(maker->MyWorldPos(), {1.5f, 0, 10.5f});
}

// IsReached depends on its earlier calls: it compares the distance to the target point with the
// one seen before. The order of the positions below is therefore part of the test.
TEST_F(FloorChainTest, ThePlayerMovesOnOnlyWhenLeavingTheFarEdgePoint) {
  StageCreater* c = Creater();
  c->CreateStage(Table(Plain(2)));
  BaseFloor* floor = Chain(c)[6];  // z 9, next at 12: target point z 13.5
  auto* p = engine::GameObject::Create("Car")->transform();

  p->setPosition({0, 0, 9});
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(floor->IsReached(p)) << "standing still";
  struct Step {
    float z;
    bool reached;
  };
  // Closing in, then past the point: moving away beyond the next floor's near edge (z 10.5).
  for (Step s : {Step{11, false}, Step{13, false}, Step{13.4f, false}, Step{14, true}}) {
    p->setPosition({0, 0, s.z});
    EXPECT_EQ(floor->IsReached(p), s.reached) << s.z;
  }
  // Moving away but still short of the next floor's near edge.
  BaseFloor* next = floor->NextFloor;
  // The next floor is saved before Init and linked again after it, so the checks below still have
  // a next floor to measure against.
  floor->Init(floor->PrevFloor, floor->MyFloorInfo(), 40, 3, 0, floor->TotalFloorId());
  floor->SetNextFloor(next);
  p->setPosition({0, 0, 9});
  EXPECT_FALSE(floor->IsReached(p));
  // The distance grows from 4.5 to 5.5, but z 8 is short of the near edge at 10.5, so driving
  // backwards does not hand the car on.
  p->setPosition({0, 0, 8});
  EXPECT_FALSE(floor->IsReached(p));

  p->setForward(engine::V3::right);
  ExpectNear(floor->UpdateForward(1.0f, p), engine::V3::forward);
  // A straight blend from right to forward, half way for 1/30 and all the way for 1. The result is
  // not normalised: its length is about 0.71. The car itself is not turned, as this second call
  // still starts from right.
  ExpectNear(floor->UpdateForward(1.0f / 30.0f, p), Vector3(0.5f, 0, 0.5f));
}

TEST_F(FloorChainTest, PastTheFarEdgeThePlayerFollowsTheFloorItDrivesOn) {
  StageCreater* c = Creater();
  c->CreateStage(Table({F(LineType::None), F(LineType::None, 0, 0, -30), F(LineType::None, 8, 0, -30)}));
  auto chain = Chain(c);
  BaseFloor* straight = chain[6];
  BaseFloor* turned = chain[7];
  auto* p = engine::GameObject::Create("Car")->transform();
  // The switch comes at the floor's far edge, 1.5 from its centre: 1.4 still gives the floor's own
  // heading, 1.6 the next one's. The last floor has no next and keeps its own heading even past
  // its edge.
  struct Case {
    BaseFloor* floor;
    Vector3 pos;
    Vector3 facing;
  };
  // The car is handed on only when it has crossed the next floor, so over the next floor it must
  // already face that floor's way, or it takes the corner (and the crest) one floor late.
  const Case cases[] = {
      {straight, straight->MyWorldPos(), engine::V3::forward},
      {straight, straight->MyWorldPos() + Vector3(0, 0, 1.4f), engine::V3::forward},
      {straight, straight->MyWorldPos() + Vector3(0, 0, 1.6f), turned->Forward()},
      {turned, turned->MyWorldPos() + turned->Forward() * 2.0f, chain[8]->Forward()},
      {chain.back(), chain.back()->MyWorldPos() + Vector3(0, 0, 2.0f), chain.back()->Forward()},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.floor->TotalFloorId());
    p->setPosition(k.pos);
    // Facing right, which matches none of the expected headings, the car cannot pass by keeping
    // its old direction.
    p->setForward(engine::V3::right);
    ExpectNear(k.floor->UpdateForward(1.0f, p), k.facing);
  }
  // A slope of 8 degrees gives a forward y of about -0.139, so the heading compared above really
  // contained a pitch.
  EXPECT_LT(chain[8]->Forward().y, -0.1f) << "the pitch is followed too";
}

TEST_F(FloorChainTest, TheCornerFillerCarriesTheCar) {
  StageCreater* c = Creater();
  c->CreateStage(Table({F(LineType::None), F(LineType::None, 0, 0, -45)}));
  BaseFloor* turned = Chain(c)[7];
  ASSERT_NE(turned->Filler(), nullptr);
  Frames(1);
  // In the wedge between the straight floor's far edge and the turned floor's near edge.
  const Vector3 wedge = turned->PrevFloor->EndPos() + Vector3(1.2f, 0, 1.8f);
  engine::RaycastHit hit;
  // The point is (1.2, 0, 10.8), just past the straight floor's far edge at z 10.5. A left turn
  // pivots on the left corner and opens the gap on the right. The ray starts 2 above, reaches 2
  // below, and sees the Floor layer only.
  ASSERT_TRUE(engine::Physics::Raycast(wedge + Vector3(0, 2, 0), engine::V3::down, hit, 4.0f,
                                       engine::LayerMask::GetMask({"Floor"})));
  EXPECT_EQ(hit.collider->gameObject(), turned->Filler()->gameObject());
  EXPECT_NEAR(hit.point.y, 0.0f, 0.02f);
}

// Five floors are kept behind the player's: on floor 8 the end stops at 3, on 15 at 10, and on 5
// nothing goes. From floor 8 the end advances one floor per step, while from 15 it catches up all
// ten in a single step.
TEST_F(FloorChainTest, FloorsBehindThePlayerAreRemovedEveryHalfSecond) {
  struct Case {
    int ahead;
    std::vector<int> endAfterSteps;  // total id of the oldest floor after each removal step
  };
  for (const Case& k : {Case{8, {1, 2, 3, 3}}, Case{15, {10, 10}}, Case{5, {0, 0}}}) {
    SCOPED_TRACE(k.ahead);
    world = std::make_unique<engine::World>();
    StageCreater* c = Creater(true);
    c->CreateStage(Table(Plain(20)));
    // Set before activate starts the removal, because the steps measure from the player's current
    // floor.
    player->floor = Chain(c)[k.ahead];
    player->activate.Invoke();
    ASSERT_TRUE(c->IsRemoving());
    Frames(2);  // the first step removes nothing
    EXPECT_EQ(c->CurrentEndFloor()->TotalFloorId(), 0);
    for (int expected : k.endAfterSteps) {
      Frames(30);
      EXPECT_EQ(c->CurrentEndFloor()->TotalFloorId(), expected);
    }
    // Removed floors are back in their pool; their links still lead on.
    BaseFloor* first = Chain(c).front();
    // With the player on floor 5 nothing was removed, so the oldest floor has no predecessor to
    // look at.
    if (first->TotalFloorId() > 0) {
      EXPECT_FALSE(first->PrevFloor->gameObject()->activeSelf());
      EXPECT_EQ(first->PrevFloor->NextFloor, first);
    }
  }
}

TEST_F(FloorChainTest, RemovalStopsOnACrashTheGoalOrAPlayerOutOfPlay) {
  StageCreater* c = Creater(true);
  c->CreateStage(Table(Plain(20)));
  player->floor = Chain(c)[8];

  player->activate.Invoke();
  player->deactivate.Invoke();
  EXPECT_FALSE(c->IsRemoving());
  player->reactivate.Invoke();
  EXPECT_TRUE(c->IsRemoving());
  Goal::OnGoal.Invoke();
  EXPECT_FALSE(c->IsRemoving());

  player->activate.Invoke();
  // Only the state changes here and OnGoal is not fired, so the running removal has to notice it
  // by itself. Forty frames reach past the half second after which a floor would otherwise go.
  player->state = FloorPlayer::Goal;
  Frames(40);
  EXPECT_FALSE(c->IsRemoving());
  EXPECT_EQ(c->CurrentEndFloor()->TotalFloorId(), 0);
}

TEST_F(FloorChainTest, TheStageViewerKeepsRemovingAtTheGoal) {
  AppConst::IsStageEditor = true;
  StageCreater* c = Creater(true);
  c->CreateStage(Table(Plain(3)));
  player->activate.Invoke();
  Goal::OnGoal.Invoke();
  EXPECT_TRUE(c->IsRemoving());
  // The flag is shared by the whole test program, so it must be put back. The check above is an
  // EXPECT, which carries on after a failure and still gets here.
  AppConst::IsStageEditor = false;
}

TEST_F(FloorChainTest, KindsWithoutAPoolAreReportedAndTheChainStaysWhole) {
  StageCreater* c = Creater();
  LogCapture log;
  // Train has no pool; Bus's template is no floor; a Signal before a Road gets its traffic signal.
  c->CreateStage(Table({F(LineType::Signal), F(LineType::Road), F(LineType::Train), F(LineType::None)}));
  EXPECT_EQ(Lines(log, "error. has't TrainRoad in spawner table"), 1);
  auto chain = Chain(c);
  // Four records give only three floors, as the one without a pool is skipped. The next floor
  // closes up to the one before it, which the even spacing of 3 below confirms.
  ASSERT_EQ(chain.size(), 6u + 3u + 30u);
  for (size_t i = 1; i < chain.size(); ++i) {
    EXPECT_EQ(chain[i]->PrevFloor, chain[i - 1]);
    ExpectNear(chain[i]->MyWorldPos(), chain[i - 1]->MyWorldPos() + Vector3(0, 0, 3));
  }
  EXPECT_EQ(chain[8]->FloorId(), 3);  // the record after the missing one keeps its number
  ASSERT_NE(c->GoalFloor(), nullptr);
  auto* signal = dynamic_cast<AirSpace*>(chain[6]);
  ASSERT_NE(signal, nullptr);
  EXPECT_TRUE(signal->HasTrafficSignal());
  EXPECT_FALSE(dynamic_cast<AirSpace*>(chain[7])->HasTrafficSignal());
}

// Starts from a built level of three plain floors without a player. The floor under test covers z
// 7.5 to 10.5 along the road, while its traffic strip reaches far out to both sides in x.
class FloorTrafficTest : public FloorChainTest {
 protected:
  void SetUp() override {
    StageCreater* c = Creater();
    c->CreateStage(Table(Plain(3)));
    floor = Chain(c)[6];  // at (0, 0, 9)
  }
  Korvane::MapObject* Put(SpawnerType type, const Vector3& at) {
    // Taken from the pool, so a vehicle that has been given back shows up as an inactive object in
    // the checks.
    auto* obj = Korvane::SpawnerManager::Instance()->Spawn<Korvane::MapObject>(type);
    obj->MoveWorldPos(at);
    return obj;
  }
  BaseFloor* floor = nullptr;
};

TEST_F(FloorTrafficTest, TrafficOnTheFloorGoesBackWithItButTrainsStay) {
  auto* car = Put(SpawnerType::Car, {10, 0.5f, 9});
  auto* train = Put(SpawnerType::Train, {-5, 0.5f, 9});
  auto* nextLane = Put(SpawnerType::Car, {0, 0.5f, 12});
  Frames(1);
  // The car at x 10 counts although the road is only 3 wide. The train shares the strip but is
  // left out, and the car at z 12 stands on the next floor.
  auto on = floor->GetObstaclesOnRoad();
  EXPECT_EQ(on, std::vector<Korvane::MapObject*>{car});
  floor->Deactivate();
  EXPECT_FALSE(car->gameObject()->activeSelf());
  EXPECT_TRUE(train->gameObject()->activeSelf());
  EXPECT_TRUE(nextLane->gameObject()->activeSelf());
}

// The 90 degree turn lays the long side of the box across the road. Unturned, it would take
// farAlong, 191 ahead at x 1, and miss aside at x 8, beyond the half width of 6. Trains are
// cleared here, unlike when a floor is deactivated.
TEST_F(FloorTrafficTest, ClearingTakesEverythingInTheTurnedBoxAfterThreeFrames) {
  auto* train = Put(SpawnerType::Train, {-5, 0.5f, 9});
  auto* farAlong = Put(SpawnerType::Car, {1, 0.5f, 200});
  auto* aside = Put(SpawnerType::Car, {8, 0.5f, 9});
  Frames(1);
  floor->StartCoroutine(floor->DoClearObstacle(10.0f, 90.0f));  // half extents 300 along x, 6 along z
  Frames(2);
  EXPECT_TRUE(train->gameObject()->activeSelf());
  Frames(1);
  EXPECT_FALSE(train->gameObject()->activeSelf());
  EXPECT_FALSE(aside->gameObject()->activeSelf());
  EXPECT_TRUE(farAlong->gameObject()->activeSelf());
}

TEST_F(FloorTrafficTest, LanesAndSpawnedVehicles) {
  // The first flag picks the end of the strip, x 20 or -20. The second moves the point into a
  // lane, 0.75 off the centre line: towards the near edge on the right, towards the far edge on
  // the left.
  ExpectNear(floor->GetMaxPos(true, false), {20, 0.02f, 9});
  ExpectNear(floor->GetMaxPos(true, true), {20, 0.02f, 8.25f});
  ExpectNear(floor->GetMaxPos(false, true), {-20, 0.02f, 9.75f});

  floor->SpawnObstacle(SpawnerType::Car, {20, 0, 9}, true, 1.0f);
  floor->SpawnObstacle(SpawnerType::Car, {-20, 0, 10}, false, 1.0f);
  auto cars = Korvane::SpawnerManager::Instance()->GetSpawner(SpawnerType::Car)->GetCurrentActiveObjList();
  ASSERT_EQ(cars.size(), 2u);
  // Vehicles face inwards from the end they start at: from x 20 to the left, from x -20 to the
  // right.
  ExpectNear(cars[0]->forward(), engine::V3::left);
  ExpectNear(cars[1]->forward(), engine::V3::right);
  ExpectNear(cars[1]->position(), {-20, 0, 10});
}

TEST_F(FloorChainTest, TheGoalClearsTheLevelOnceForAnOperationalPlayer) {
  StageCreater* c = Creater(true);
  player->gameObject()->setTag("Player");
  auto* body = player->gameObject()->AddComponent<engine::BoxCollider>();
  StageManager::Instance()->CreateStage(Table(Plain(4)));
  auto* goal = dynamic_cast<Goal*>(c->GoalFloor());
  ASSERT_NE(goal, nullptr);
  auto* model = goal->GoalModel();
  ASSERT_NE(model, nullptr);
  EXPECT_NEAR(model->transform()->localScale().x, 0.3f, 1e-5f);
  EXPECT_NEAR(model->transform()->localScale().z, 0.225f, 1e-5f);
  int goals = 0;
  // The event outlives the test and the handler refers to the local counter, so it has to be
  // removed again before the function returns.
  int id = Goal::OnGoal.Add([&] { ++goals; });

  player->state = FloorPlayer::Ignore;
  dynamic_cast<GoalModel*>(model)->OnTriggerEnter(body);
  EXPECT_EQ(goals, 0);

  player->state = FloorPlayer::Operational;
  LogCapture log;
  // Enter and stay are called directly, so the disabled collider cannot hold the second one back;
  // the goal itself has to count only once.
  dynamic_cast<GoalModel*>(model)->OnTriggerEnter(body);
  dynamic_cast<GoalModel*>(model)->OnTriggerStay(body);
  EXPECT_EQ(goals, 1);
  EXPECT_EQ(Lines(log, "=========goal~~~"), 1);
  EXPECT_FLOAT_EQ(StageManager::Instance()->ProgressRate(), 1.0f);
  EXPECT_FALSE(model->MyCollider()->enabled());
  Goal::OnGoal.Remove(id);

  Frames(60);  // three bursts on each side
  auto* paper = goal->GetComponentInChildren<Korvane::Spawner>();
  // Three bursts on two sides leave 6 active pieces.
  EXPECT_EQ(paper->GetCurrentActiveObjList().size(), 6u);
}

TEST(FloorChainUtility, MeshInfoAcrossTheRoad) {
  // The width of 4 is split evenly about the point: x 1 + 2 = 3 on the right and 1 - 2 = -1 on the
  // left, with height and z unchanged.
  MeshInfo m = StageCreater::GetMeshInfo({1, 2, 3}, 4);
  ExpectNear(m.Right, {3, 2, 3});
  ExpectNear(m.Left, {-1, 2, 3});
  ExpectNear(m.DirectVec, engine::V3::forward);
}

}  // namespace
