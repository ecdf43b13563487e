/*
 * Checks which vehicle kind a level and a fraction select, then runs live streets frame by frame
 * and inspects the vehicles that turn up. The street tests share one path: Street() builds the
 * objects, ActivateFor() starts the side road, Watch() steps frames and logs each vehicle
 * transform once, and AtEnds() filters that log by the street's x. The log grows over the whole
 * test, so a later Watch() call passes the seconds already run as its start time.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/core/Log.h"
#include "engine/render/MeshRenderer.h"
#include "game/presentation/EnvironmentManager.h"
#include "game/stage/LevelManager.h"
#include "game/stage/SpawnerManager.h"
#include "game/stage/sides/SideRoad.h"
#include "tests/stage/StageFixture.h"

using engine::Vector3;
using Korvane::MapObject;
using Korvane::SpawnerType;

namespace {

TEST(VehicleKinds, TheFirstListServesLevelsUpTo29AndTheSecondFrom30) {
  struct Case {
    int level;
    float v;
    SpawnerType kind;
  };
  const Case cases[] = {
      {0, 0.0f, SpawnerType::Taxi},     {29, 0.39f, SpawnerType::Car},    {29, 0.45f, SpawnerType::Bus},
      {29, 0.6f, SpawnerType::Police},  {29, 0.89f, SpawnerType::Truck},  {29, 0.95f, SpawnerType::Truck2},
      {30, 0.1f, SpawnerType::Car},     {30, 0.3f, SpawnerType::Taxi},    {30, 0.65f, SpawnerType::Truck},
      {30, 0.85f, SpawnerType::Truck3}, {30, 0.9f, SpawnerType::Truck4},  {31, 0.99f, SpawnerType::Truck5},
  };
  for (const auto& c : cases) EXPECT_EQ(SideRoad::ObstacleKind(c.level, c.v), c.kind) << c.level << " " << c.v;
  // Sweeps 0.00 to 0.99 on both sides of the switch, so a kind that leaks into the wrong list
  // shows up even between the fractions tabled above.
  for (int i = 0; i < 100; ++i) {
    float v = i / 100.0f;
    SpawnerType early = SideRoad::ObstacleKind(29, v), late = SideRoad::ObstacleKind(30, v);
    EXPECT_TRUE(early != SpawnerType::Truck3 && early != SpawnerType::Truck4 && early != SpawnerType::Truck5);
    EXPECT_NE(late, SpawnerType::Police);
  }
}

class Streets : public stage_testing::StageTest {
 protected:
  struct Spawned {
    float time;
    Vector3 pos;
    float heading;
  };

  // Also points the member floor at the new street's floor, so a test with two streets must save
  // the first floor before it calls this again.
  SideRoad* Street(const Vector3& at) {
    auto* go = engine::GameObject::Create("Street");
    go->transform()->setPosition(at);
    auto* lane = engine::GameObject::Create("Lane");
    lane->transform()->SetParent(go->transform(), false);
    lane->AddComponent<engine::MeshRenderer>();
    auto* side = go->AddComponent<SideRoad>();
    // The lane renderer is found through the template in the game; here it is set by hand.
    floor = engine::GameObject::Create("Floor")->AddComponent<MapObject>();
    floor->MoveWorldPos(at);
    return side;
  }

  /// Steps frames, noting every vehicle that appears on a street end (not the first traffic).
  void Watch(int frames, float t0 = 0) {
    // Frame f is logged at t0 + (f + 1) / 60: with t0 = 3 the first frame reads about 3.017 s.
    for (int f = 0; f < frames; ++f) {
      Frames(1);
      for (int k : {3, 12, 2, 48, 8, 44, 45, 46, 47}) {
        auto* pool = Korvane::SpawnerManager::Instance()->GetSpawner(static_cast<SpawnerType>(k));
        if (!pool) continue;
        // The set is keyed by transform, so an object that leaves the active list and comes back
        // later is not logged a second time. A heading that rounds to 270 is stored as -90, which
        // lets the tests compare it exactly.
        for (auto* t : pool->GetCurrentActiveObjList())
          if (seen.insert(t).second)
            log.push_back({t0 + (f + 1) / 60.0f, t->position(), std::lround(t->eulerAngles().y) == 270 ? -90.0f
                                                                  : static_cast<float>(std::lround(t->eulerAngles().y))});
      }
    }
  }

  // Keeps vehicles first seen 20 units to either side of x, in the order they appeared: for x =
  // 100 that means positions 80 and 120.
  std::vector<Spawned> AtEnds(float x) const {
    std::vector<Spawned> out;
    for (const auto& s : log)
      if (std::abs(std::abs(s.pos.x - x) - 20.0f) < 1e-3f) out.push_back(s);
    return out;
  }

  MapObject* floor = nullptr;
  std::set<engine::Transform*> seen;
  std::vector<Spawned> log;
};

TEST_F(Streets, VehiclesAlternateLeftFarAndRightNearAtOneGap) {
  SideRoad* side = Street({0, 0, 12});
  side->ActivateFor(floor, 40, 3, 0, [] { return 1.0f; });
  EXPECT_GE(side->SpeedRate(), 0.7f);
  EXPECT_LE(side->SpeedRate(), 1.4f);
  Watch(60 * 7);
  std::vector<Spawned> ends = AtEnds(0);
  // Seven seconds are enough for five: with the first at 2.05 s at the latest and gaps of 1 s, the
  // fifth comes at about 6.05 s.
  ASSERT_GE(ends.size(), 5u);
  for (size_t i = 0; i < ends.size(); ++i) {
    bool fromLeft = i % 2 == 0;
    EXPECT_NEAR(ends[i].pos.x, fromLeft ? -20.0f : 20.0f, 1e-4f) << i;
    EXPECT_NEAR(ends[i].pos.z, fromLeft ? 12.75f : 11.25f, 1e-4f) << "left uses the far half, right the near " << i;
    EXPECT_NEAR(ends[i].pos.y, 0.32f, 1e-4f);
    EXPECT_EQ(ends[i].heading, fromLeft ? 90.0f : -90.0f) << i;
    if (i > 0) {
      // The callback returned 1.0, so that is the expected gap in seconds; the tolerance is
      // slightly more than one frame of 1/60 s.
      EXPECT_NEAR(ends[i].time - ends[i - 1].time, 1.0f, 0.02f) << i;
    }
  }
  EXPECT_GE(ends[0].time, 0.3f);
  EXPECT_LE(ends[0].time, 2.05f);
  // The first traffic stands inside the street, heading along it.
  for (const auto& s : log) {
    if (std::abs(std::abs(s.pos.x) - 20.0f) < 1e-3f) continue;
    EXPECT_LE(std::abs(s.pos.x), 13.0f + 1e-3f);
    EXPECT_EQ(s.heading, s.pos.z > 12 ? 90.0f : -90.0f);
  }
}

TEST_F(Streets, ACrashSilencesOnlyItsOwnStreetUntilTheNextActivation) {
  SideRoad* a = Street({0, 0, 0});
  // The next Street() call overwrites floor, and this street needs its own again when it is
  // reactivated.
  MapObject* floorA = floor;
  SideRoad* b = Street({100, 0, 30});
  a->ActivateFor(floorA, 40, 3, 0, [] { return 0.5f; });
  b->ActivateFor(floor, 40, 3, 0, [] { return 0.5f; });
  Watch(60 * 3);
  a->OnCrash();
  EXPECT_TRUE(a->IsCrash());
  size_t aBefore = AtEnds(0).size(), bBefore = AtEnds(100).size();
  Watch(60 * 3, 3);
  EXPECT_EQ(AtEnds(0).size(), aBefore) << "the crashed street stays silent";
  // At a gap of 0.5 s, three seconds bring about six vehicles, so asking for more than four leaves
  // room at the edges.
  EXPECT_GT(AtEnds(100).size(), bBefore + 4) << "the other street goes on";

  a->Deactivate();
  a->ActivateFor(floorA, 40, 3, 0, [] { return 0.5f; });
  EXPECT_FALSE(a->IsCrash());
  Watch(60 * 3, 6);
  EXPECT_GT(AtEnds(0).size(), aBefore);
}

TEST_F(Streets, TheShippedPoolsPutVehiclesOnTheStreetWithoutErrors) {
  UseAssets(std::filesystem::path(CROSSWAY_TEST_DATA).parent_path().parent_path().parent_path() / "assets");
  SideRoad* side = Street({0, 0, 0});
  // Hides the fixture's log inside this test only; Watch() and AtEnds() still use the member. It
  // starts before the activation so that errors logged there are caught too.
  engine::LogCapture log;
  side->ActivateFor(floor, 40, 3, 0, [] { return 1.0f; });
  Watch(60 * 3);
  for (const auto& l : log.lines()) EXPECT_NE(l.level, engine::LogLevel::Error) << l.text;
  EXPECT_GE(AtEnds(0).size(), 2u) << "vehicles enter from both ends";
  EXPECT_FALSE(side->IsCrash());
}

}  // namespace
