/*
 * These tests check what an ObstacleSpawner produces and when it stops. The kind of vehicle comes
 * from a number between 0 and 1 looked up in the table for the current level. An activated
 * generator may first lay out some traffic ahead of itself and then spawns at the given interval
 * as frames run. The stored level has to be set before a generator is created, because it reads
 * the level at that moment.
 */
#include <map>
#include <set>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/traffic/ObstacleSpawner.h"
#include "tests/traffic/TrafficFixture.h"

using engine::Vector3;
using Korvane::SpawnerType;

namespace traffic_testing {
namespace {

class ObstacleSpawnerTest : public TrafficTest {
 protected:
  // The heading is in degrees about the vertical axis, and 90 faces along +x.
  ObstacleSpawner* Generator(const Vector3& pos, float heading) {
    auto* go = engine::GameObject::Create("Generator");
    go->transform()->setPosition(pos);
    go->transform()->setEulerAngles({0, heading, 0});
    return go->AddComponent<ObstacleSpawner>();
  }
  std::vector<Obstacle*> ActiveVehicles() {
    std::vector<Obstacle*> out;
    for (Obstacle* o : world->FindObjectsOfType<Obstacle>()) out.push_back(o);
    return out;
  }
};

TEST_F(ObstacleSpawnerTest, KindsFollowTheLevelTables) {
  struct Case {
    int level;
    float v;
    SpawnerType kind;
  };
  // Neighbouring values pin the borders: at level 29, 0.89 is still Truck and 0.9 is already
  // Truck2, so a border belongs to the upper kind. 1.0 is a valid draw and gives the last kind.
  // Levels here are the shown ones, counted from 1.
  const Case cases[] = {
      {1, 0.0f, SpawnerType::Taxi},     {1, 0.2f, SpawnerType::Car},     {29, 0.45f, SpawnerType::Bus},
      {29, 0.5f, SpawnerType::Police},  {29, 0.89f, SpawnerType::Truck}, {29, 0.9f, SpawnerType::Truck2},
      {29, 1.0f, SpawnerType::Truck2},  {30, 0.1f, SpawnerType::Car},    {30, 0.3f, SpawnerType::Taxi},
      {30, 0.59f, SpawnerType::Bus},    {30, 0.6f, SpawnerType::Truck},  {30, 0.75f, SpawnerType::Truck2},
      {30, 0.87f, SpawnerType::Truck3}, {31, 0.9f, SpawnerType::Truck4}, {99, 0.95f, SpawnerType::Truck5},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ObstacleSpawner::KindFor(c.level, c.v), c.kind) << "level " << c.level << " v " << c.v;
}

TEST_F(ObstacleSpawnerTest, AGeneratorTakesTheShownLevelAtCreationAndDrawsOnlyItsKinds) {
  struct Case {
    int zeroBasedLevel;
    std::set<SpawnerType> never;
  };
  for (const Case& c :
       {Case{28, {SpawnerType::Truck3, SpawnerType::Truck4, SpawnerType::Truck5}}, Case{29, {SpawnerType::Police}}}) {
    // The order matters: the level is stored, the manager reads it, and only then is the generator
    // created. Stored level 28 is shown as 29.
    StoreLevel(c.zeroBasedLevel);
    LevelManager::Instance()->Init();
    ObstacleSpawner* g = Generator({0, 0, 0}, 90);
    EXPECT_EQ(g->CurrentLevel(), c.zeroBasedLevel + 1);
    std::map<SpawnerType, int> seen;
    for (int i = 0; i < 2000; ++i) ++seen[g->GetSpawnerType()];
    // count() adds no entry for a kind that was not drawn, so the size checked below still means
    // kinds really seen.
    for (SpawnerType k : c.never) EXPECT_EQ(seen.count(k), 0u) << static_cast<int>(k);
    EXPECT_GE(seen.size(), 5u) << "the other kinds all turn up";
  }
}

TEST_F(ObstacleSpawnerTest, FirstTrafficLiesAheadThenVehiclesComeFromTheGeneratorUntilACrash) {
  Ground();
  CountingFloor* floor = Floor();
  ObstacleSpawner* g = Generator({-15, 0, 0}, 90);
  // At a tenth of its speed a car makes 1 unit a second, so the 33 units last far longer than the
  // roughly 11 seconds run here.
  g->Activate(
      floor, 0.1f, [] { return 1.0f; }, true);  // slow: none reaches its end
  Frames(6);
  std::vector<Obstacle*> first = ActiveVehicles();
  ASSERT_GE(first.size(), 1u);
  ASSERT_LE(first.size(), 3u);
  float prevX = -15;
  for (Obstacle* o : first) {
    // The first gap is measured from the generator at -15, the later ones from the vehicle before,
    // so the list has to come nearest first. The 0.3 allows for the distance driven in the six
    // frames.
    float gap = o->MyWorldPos().x - prevX;
    EXPECT_GE(gap, 8.0f - 0.3f);
    EXPECT_LE(gap, 20.0f + 0.3f);
    EXPECT_NEAR(o->MyWorldPos().z, 0, 0.01f);
    EXPECT_NEAR(o->Forward().x, 1, 1e-3f) << "faces the generator's way";
    EXPECT_FLOAT_EQ(o->MaxDistance(), 33.0f);
    EXPECT_EQ(o->MyFloor(), floor);
    prevX = o->MyWorldPos().x;
  }
  Frames(60 * 5);  // the first wait is at most 2 s, then one a second
  const size_t afterFive = ActiveVehicles().size();
  // With the longest first wait, spawns come at about 2, 3 and 4 seconds, which makes three; with
  // hardly any wait there is room for five.
  EXPECT_GE(afterFive, first.size() + 3);
  EXPECT_LE(afterFive, first.size() + 5);
  g->OnCrash();
  Frames(60 * 3);
  EXPECT_EQ(ActiveVehicles().size(), afterFive) << "no spawn after the crash";
  g->Activate(floor, 0.1f, true);
  Frames(60 * 3);
  EXPECT_EQ(ActiveVehicles().size(), afterFive) << "a crash stops the generator for good";
}

TEST_F(ObstacleSpawnerTest, DeactivatingStopsSpawningAndAMissingPoolSpawnsNothing) {
  CountingFloor* floor = Floor();
  ObstacleSpawner* g = Generator({0, 0, 0}, 90);
  g->Activate(
      floor, 1.0f, [] { return 0.5f; }, false);
  g->Deactivate();
  EXPECT_FALSE(g->gameObject()->activeSelf());
  Frames(60 * 3);
  // Passing true includes inactive objects, so not even a pooled vehicle was created.
  EXPECT_TRUE(world->FindObjectsOfType<Obstacle>(true).empty());
  // The capture must exist before the call whose error it is to record.
  engine::LogCapture log;
  EXPECT_EQ(g->Spawn(SpawnerType::Train, {0, 0, 0}), nullptr);
  EXPECT_TRUE(log.ContainsSubstring(engine::LogLevel::Error, "Train"));
}

}  // namespace
}  // namespace traffic_testing
