// Driving traffic allocates nothing. The crossing floats without a ground and its police lamps
// are dark, so that the only engine work is the vehicles' own moves; contacts, renderers switching
// and vehicles leaving their pools are the engine's business and are measured, not held to zero.

#include <cstdio>
#include <vector>

#include "game/traffic/ObstacleSpawner.h"
#include "game/traffic/PatLamp.h"
#include "tests/support/CountingNew.h"
#include "tests/traffic/TrafficFixture.h"

namespace traffic_testing {
namespace {

class AllocationTest : public TrafficTest {};

TEST_F(AllocationTest, DrivingTrafficAllocatesNothingPerFrame) {
  if (!test_support::kAllocationsCounted) GTEST_SKIP() << "allocations are not counted under the sanitizers";
  engine::Physics::setGravity(engine::V3::zero);
  std::vector<ObstacleSpawner*> generators;
  for (int i = 0; i < 6; ++i) {
    BaseFloor* floor = Floor({0, 0, 3.0f * static_cast<float>(i)});
    auto* g = engine::GameObject::Create("Generator");
    const bool right = i % 2 == 0;
    g->transform()->setPosition({right ? 20.0f : -20.0f, 0.3f, 3.0f * static_cast<float>(i)});
    g->transform()->setEulerAngles({0, right ? -90.0f : 90.0f, 0});
    generators.push_back(g->AddComponent<ObstacleSpawner>());
    generators.back()->Activate(
        floor, 0.2f, [] { return 3.0f; }, false);  // 16.5 s on the road
  }
  Frames(60 * 20);  // every pool has grown to what the crossing needs
  const long steady = test_support::Allocations();
  Frames(60 * 10);
  std::printf("steady crossing: %.2f allocations a frame, from vehicles leaving their pools and lamps switching\n",
              static_cast<double>(test_support::Allocations() - steady) / 600.0);
  for (auto* g : generators) g->OnCrash();
  for (PatLamp* lamp : world->FindObjectsOfType<PatLamp>()) lamp->Deactivate();
  Frames(60 * 4);  // the generators' routines wake once more and end
  ASSERT_FALSE(world->FindObjectsOfType<Obstacle>().empty());
  const long before = test_support::Allocations();
  Frames(60 * 2);
  const long made = test_support::Allocations() - before;
  EXPECT_FALSE(world->FindObjectsOfType<Obstacle>().empty()) << "still driving";
  EXPECT_EQ(made, 0);
}

}  // namespace
}  // namespace traffic_testing
