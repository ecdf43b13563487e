// Ray, sphere and box casts and overlaps: hits, masks, the trigger switch, order, layer matrix.

#include <gtest/gtest.h>

#include "tests/physics/PhysicsFixture.h"

using namespace engine;

namespace {

class QueryTest : public physics_test::PhysicsTest {
 protected:
  // Looked up by name so the tests don't depend on layer numbers. Boxes made without a layer
  // argument are on layer 0.
  const int floorLayer = LayerMask::NameToLayer("Floor");
  const int obstacleLayer = LayerMask::NameToLayer("Obstacle");
};

TEST_F(QueryTest, RaycastReportsTheFirstHitWithPointNormalDistanceAndObject) {
  GameObject* near = Box("near", Vector3(0, 0, 5));
  Box("far", Vector3(0, 0, 9));
  RaycastHit hit;
  // The near box spans z = 4.5 to 5.5. The distance below is 4.5 in world units, not 2.25
  // multiples of this direction's length of 2.
  ASSERT_TRUE(Physics::Raycast(V3::zero, Vector3(0, 0, 2), hit));  // direction need not be unit
  EXPECT_EQ(hit.collider, near->GetComponent<BoxCollider>());
  EXPECT_EQ(hit.transform, near->transform());
  EXPECT_EQ(hit.rigidbody, nullptr);
  EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
  // The limits 4.4 and 4.6 lie on either side of the near face at 4.5, so they show that the
  // maximum distance is honoured.
  EXPECT_FALSE(Physics::Raycast(V3::zero, V3::forward, 4.4f));
  EXPECT_TRUE(Physics::Raycast(V3::zero, V3::forward, 4.6f));
  EXPECT_FALSE(Physics::Raycast(V3::zero, V3::back));
  // A zero direction is answered with no hit.
  EXPECT_FALSE(Physics::Raycast(V3::zero, V3::zero));
}

TEST_F(QueryTest, RaycastAllListsEachColliderOnceNearestFirst) {
  // Created in the order c, a, b, which differs from their distance, so the sorted result can't
  // come from creation order.
  Box("c", Vector3(0, 0, 9));
  Box("a", Vector3(0, 0, 3));
  Box("b", Vector3(0, 0, 6));
  std::vector<RaycastHit> hits = Physics::RaycastAll(V3::zero, V3::forward, 20.0f);
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0].transform->gameObject()->name(), "a");
  EXPECT_EQ(hits[1].transform->gameObject()->name(), "b");
  EXPECT_EQ(hits[2].transform->gameObject()->name(), "c");
  EXPECT_NEAR(hits[2].distance, 8.5f, 1e-3f);
}

TEST_F(QueryTest, EveryQueryHonoursTheLayerMask) {
  // The floor box stands in front of the obstacle. A cast that ignored its mask would stop at the
  // floor and report the wrong name.
  Box("floor", Vector3(0, 0, 5), V3::one, floorLayer);
  Box("obstacle", Vector3(0, 0, 10), V3::one, obstacleLayer);
  const uint32_t floorOnly = LayerMask::GetMask({"Floor"});
  const uint32_t obstacleOnly = LayerMask::GetMask({"Obstacle"});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(V3::zero, V3::forward, hit, 100.0f, obstacleOnly));
  EXPECT_EQ(hit.transform->gameObject()->name(), "obstacle");
  ASSERT_TRUE(Physics::SphereCast(V3::zero, 0.2f, V3::forward, hit, 100.0f, obstacleOnly));
  EXPECT_EQ(hit.transform->gameObject()->name(), "obstacle");
  ASSERT_TRUE(Physics::BoxCast(V3::zero, Vector3(0.2f), V3::forward, hit, Quat::identity, 100.0f, obstacleOnly));
  EXPECT_EQ(hit.transform->gameObject()->name(), "obstacle");
  // The sphere reaches from z = 4.5 to 10.5 and so does the box in the next check. Both colliders
  // are within reach, and the mask alone brings the count down to one.
  EXPECT_EQ(Physics::OverlapSphere(Vector3(0, 0, 7.5f), 3.0f, floorOnly).size(), 1u);
  EXPECT_EQ(Physics::OverlapBox(Vector3(0, 0, 7.5f), Vector3(1, 1, 3), Quat::identity, obstacleOnly).size(), 1u);
  // Here both layers are allowed, but the sphere covers only 6.5 to 8.5, inside the gap between
  // the boxes from 5.5 to 9.5.
  EXPECT_FALSE(Physics::CheckSphere(Vector3(0, 0, 7.5f), 1.0f, floorOnly | obstacleOnly));
  EXPECT_FALSE(Physics::Raycast(V3::zero, V3::forward, 100.0f, LayerMask::GetMask({"Player"})));
}

TEST_F(QueryTest, TheTriggerSwitchDecidesWhetherTriggersAreHit) {
  GameObject* zone = Box("zone", Vector3(0, 0, 3));
  // The trigger stands in front of a solid wall, so the name of the first hit tells whether the
  // trigger was seen or skipped.
  zone->GetComponent<BoxCollider>()->setIsTrigger(true);
  Box("wall", Vector3(0, 0, 6));
  struct Case {
    bool global;
    QueryTriggerInteraction q;
    const char* firstHit;
  };
  // The first two rows follow the global switch. The last two set it against the argument, and the
  // argument wins: Ignore skips the zone with the switch on, Collide hits it with the switch off.
  const Case cases[] = {
      {true, QueryTriggerInteraction::UseGlobal, "zone"},
      {false, QueryTriggerInteraction::UseGlobal, "wall"},
      {true, QueryTriggerInteraction::Ignore, "wall"},
      {false, QueryTriggerInteraction::Collide, "zone"},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(std::string(tc.firstHit) + (tc.global ? " global on" : " global off"));
    // The switch is static, so each case sets it for itself and nothing carries over from the row
    // before.
    Physics::setQueriesHitTriggers(tc.global);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(V3::zero, V3::forward, hit, 100.0f, Physics::AllLayers, tc.q));
    EXPECT_EQ(hit.transform->gameObject()->name(), tc.firstHit);
    ASSERT_TRUE(Physics::SphereCast(V3::zero, 0.3f, V3::forward, hit, 100.0f, Physics::AllLayers, tc.q));
    EXPECT_EQ(hit.transform->gameObject()->name(), tc.firstHit);
    // Comparing as std::string compares the text; == on two const char pointers would compare
    // addresses.
    const bool zoneCounts = std::string(tc.firstHit) == "zone";
    // The small box sits at the zone's centre, far from the wall, so the count is one or zero by
    // the trigger rule alone.
    EXPECT_EQ(Physics::OverlapBox(Vector3(0, 0, 3), Vector3(0.2f), Quat::identity, Physics::AllLayers, tc.q).size(),
              zoneCounts ? 1u : 0u);
  }
}

TEST_F(QueryTest, CastsStopWhereTheSweptShapeFirstTouches) {
  Box("wall", Vector3(0, 0, 5));
  RaycastHit hit;
  ASSERT_TRUE(Physics::SphereCast(V3::zero, 0.5f, V3::forward, hit));
  // The distance is how far the centre travels: the wall's face is at 4.5 and the sphere leads by
  // its radius of 0.5, which leaves 4.0.
  EXPECT_NEAR(hit.distance, 4.0f, 0.01f);
  EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);
  ASSERT_TRUE(Physics::BoxCast(V3::zero, Vector3(0.5f), V3::forward, hit));
  EXPECT_NEAR(hit.distance, 4.0f, 0.01f);
  // Turned 45 degrees, the box reaches 0.707 ahead of its centre.
  ASSERT_TRUE(Physics::BoxCast(V3::zero, Vector3(0.5f), V3::forward, hit, Quat::Euler(0, 45, 0)));
  // The leading edge is now sqrt(0.5) ahead of the centre, so the box stops sooner, at about 4.5 -
  // 0.707 = 3.793.
  EXPECT_NEAR(hit.distance, 4.5f - std::sqrt(0.5f), 0.01f);
  // The upright box needs 4.0 to touch, so a limit of 3.9 ends just short.
  EXPECT_FALSE(Physics::BoxCast(V3::zero, Vector3(0.5f), V3::forward, Quat::identity, 3.9f));
  // The sphere sweeps x = 1.5 to 2.5, while the wall ends at 0.5.
  EXPECT_FALSE(Physics::SphereCast(Vector3(2, 0, 0), 0.5f, V3::forward, hit));  // passes beside it
}

TEST_F(QueryTest, OverlapsFindTouchingCollidersInCreationOrderAndHonourRotation) {
  // Created in an order unrelated to their places.
  GameObject* c = Box("c", Vector3(1.2f, 0, 0), Vector3(0.2f));
  GameObject* a = Box("a", Vector3(-1.2f, 0, 0), Vector3(0.2f));
  GameObject* b = Box("b", Vector3(0, 0, 0), Vector3(0.2f));
  Box("z", Vector3(0, 0, 1.2f), Vector3(0.2f));
  // Comparing vectors checks order as well as content, so the creation order c, a, b is part of
  // what is tested. The box named z starts at z = 1.1 and the query reaches only 0.1 that way.
  std::vector<Collider*> expected = {c->GetComponent<Collider>(), a->GetComponent<Collider>(),
                                     b->GetComponent<Collider>()};
  EXPECT_EQ(Physics::OverlapBox(V3::zero, Vector3(1.5f, 0.5f, 0.1f)), expected);
  // Turned a quarter about y, the same box reaches along z instead.
  std::vector<Collider*> turned = Physics::OverlapBox(V3::zero, Vector3(1.5f, 0.5f, 0.1f), Quat::Euler(0, 90, 0));
  // After the turn the reach is 1.5 along z and 0.1 along x, so a and c drop out and b, created
  // before z, comes first.
  ASSERT_EQ(turned.size(), 2u);
  EXPECT_EQ(turned[0], b->GetComponent<Collider>());
  EXPECT_EQ(turned[1]->name(), "z");
  // The outer boxes have their near faces 1.1 from the centre. A radius of 1.15 reaches them, and
  // 1.05 finds only b.
  EXPECT_EQ(Physics::OverlapSphere(V3::zero, 1.15f).size(), 4u);  // reaches the near faces of the other three
  EXPECT_EQ(Physics::OverlapSphere(V3::zero, 1.05f).size(), 1u);
  // This sphere lies wholly inside box c and touches none of its faces, yet it counts as an
  // overlap.
  EXPECT_TRUE(Physics::CheckSphere(Vector3(1.2f, 0, 0), 0.01f));
}

TEST_F(QueryTest, QueriesSeeCollidersAddedMovedAndSwitchedOffThisFrame) {
  // No step runs anywhere in this test, so each query must pick up the change made just before it.
  GameObject* o = Box("new", Vector3(0, 0, 5));
  EXPECT_TRUE(Physics::Raycast(V3::zero, V3::forward));
  o->transform()->setPosition(Vector3(0, 10, 5));
  EXPECT_FALSE(Physics::Raycast(V3::zero, V3::forward));
  // Back in the ray's path, so the next miss can only come from the disabled collider.
  o->transform()->setPosition(Vector3(0, 0, 5));
  o->GetComponent<BoxCollider>()->setEnabled(false);
  EXPECT_FALSE(Physics::Raycast(V3::zero, V3::forward));
  o->GetComponent<BoxCollider>()->setEnabled(true);
  // The collider is enabled again and in the way, so the mask, read against the new layer, is what
  // rejects it.
  o->setLayer(obstacleLayer);
  EXPECT_FALSE(Physics::Raycast(V3::zero, V3::forward, 100.0f, LayerMask::GetMask({"Default"})));
}

TEST_F(QueryTest, CompoundChildrenAreFoundOneByOne) {
  GameObject* truck = GameObject::Create("truck");
  Rigidbody* rb = Body(truck, true);
  GameObject* cab = Box("cab", Vector3(0, 0, 3), V3::one, obstacleLayer);
  cab->transform()->SetParent(truck->transform(), false);
  GameObject* bed = Box("bed", Vector3(0, 0, 6), V3::one, floorLayer);
  bed->transform()->SetParent(truck->transform(), false);
  RaycastHit hit;
  // The cab stands in front of the bed but on another layer, so the ray passes one part of the
  // body and hits the next.
  ASSERT_TRUE(Physics::Raycast(V3::zero, V3::forward, hit, 100.0f, LayerMask::GetMask({"Floor"})));
  EXPECT_EQ(hit.collider, bed->GetComponent<Collider>());
  // The body comes from the parent, while the collider and the transform belong to the child that
  // was hit.
  EXPECT_EQ(hit.rigidbody, rb);
  EXPECT_EQ(hit.transform, bed->transform());
  // The sphere spans z = 2.4 to 3.6 and the bed starts at 5.5, so a hit on one part must not bring
  // in the rest of the body.
  EXPECT_EQ(Physics::OverlapSphere(Vector3(0, 0, 3), 0.6f), std::vector<Collider*>{cab->GetComponent<Collider>()});
}

TEST_F(QueryTest, AnUprightBoxFindsWhatLiesWithinItAsWellAsWhatReachesIn) {
  // A probe 10 wide round the origin; a truck of two parts, one on each layer, and loose crates.
  GameObject* truck = GameObject::Create("truck");
  truck->transform()->setPosition(Vector3(0, 0, 2));
  Body(truck, true);
  GameObject* cab = Box("cab", Vector3(0, 0, 0), Vector3(2, 2, 2), obstacleLayer);
  cab->transform()->SetParent(truck->transform(), false);
  // Relative to the truck the bed spans z = -4 to -1 and the cab -1 to 1, so the two parts can be
  // inside or outside the probe independently.
  GameObject* bed = Box("bed", Vector3(0, 0, -2.5f), Vector3(2, 2, 3), floorLayer);
  bed->transform()->SetParent(truck->transform(), false);
  GameObject* inside = Box("inside", Vector3(-3, 0, -3), V3::one, obstacleLayer);
  // Along x this crate spans 4.7 to 5.7 and crosses the probe's side at 5. The next one starts at
  // 5.1 and just misses it.
  GameObject* straddling = Box("straddling", Vector3(5.2f, 0, 0), V3::one, obstacleLayer);
  Box("outside", Vector3(5.6f, 0, 0), V3::one, obstacleLayer);
  Collider* cabC = cab->GetComponent<Collider>();
  Collider* bedC = bed->GetComponent<Collider>();
  Collider* insideC = inside->GetComponent<Collider>();
  Collider* straddlingC = straddling->GetComponent<Collider>();
  const uint32_t obstacles = LayerMask::GetMask({"Obstacle"});
  const uint32_t both = LayerMask::GetMask({"Obstacle", "Floor"});
  struct Case {
    const char* name;
    Vector3 truckAt;
    uint32_t mask;
    std::vector<Collider*> expected;
  };
  // Expected lists are in creation order. With the truck at z = 4.5 the cab spans 3.5 to 5.5 and
  // crosses the probe's side at 5. At 8.6 the cab starts at 7.6, but the bed starts at 4.6 and
  // still reaches in. At 12 the bed starts at 8, so neither part is found.
  const Case cases[] = {
      {"all within, one layer", Vector3(0, 0, 2), obstacles, {cabC, insideC, straddlingC}},
      {"all within, both layers", Vector3(0, 0, 2), both, {cabC, bedC, insideC, straddlingC}},
      // The cab pokes out of the far side; the bed still lies within.
      {"cab reaching out", Vector3(0, 0, 4.5f), both, {cabC, bedC, insideC, straddlingC}},
      // Only the bed's end reaches in.
      {"bed reaching in", Vector3(0, 0, 8.6f), both, {bedC, insideC, straddlingC}},
      {"gone", Vector3(0, 0, 12), both, {insideC, straddlingC}},
  };
  for (const Case& tc : cases) {
    SCOPED_TRACE(tc.name);
    // No step follows the move, so the query has to work from the truck's new place.
    truck->transform()->setPosition(tc.truckAt);
    EXPECT_EQ(Physics::OverlapBox(V3::zero, Vector3(5), Quat::identity, tc.mask), tc.expected);
  }
  // A layer changed since the last step counts at once, for a part within as for one outside.
  truck->transform()->setPosition(Vector3(0, 0, 2));
  // The truck is back where both parts lie fully within the probe, so only the layer decides which
  // of the two queries lists the cab.
  cab->setLayer(floorLayer);
  EXPECT_EQ(Physics::OverlapBox(V3::zero, Vector3(5), Quat::identity, obstacles),
            (std::vector<Collider*>{insideC, straddlingC}));
  EXPECT_EQ(Physics::OverlapBox(V3::zero, Vector3(5), Quat::identity, LayerMask::GetMask({"Floor"})),
            (std::vector<Collider*>{cabC, bedC}));
}

// ---- The layer matrix ----

TEST_F(QueryTest, IgnoredLayerPairsPassThroughEachOtherWithoutEvents) {
  struct Case {
    const char* name;
    int bodyLayer;
    int colliderLayer;  // a child collider's own layer decides
    bool landsOnFloor;
  };
  // The last two rows give the body and its child different layers. Each outcome follows the
  // child's layer, which shows that the body object's own layer plays no part.
  const Case cases[] = {
      {"obstacle", obstacleLayer, obstacleLayer, false},
      {"default", 0, 0, true},
      {"child on obstacle", 0, obstacleLayer, false},
      {"child on default", obstacleLayer, 0, true},
  };
  Physics::IgnoreLayerCollision(floorLayer, obstacleLayer);
  Box("floor", Vector3(0, -0.5f, 0), Vector3(40, 1, 40), floorLayer);
  // Holds pointers into cases, which stays alive until the test ends.
  std::vector<std::pair<const Case*, GameObject*>> bodies;
  float x = -10;
  for (const Case& tc : cases) {
    GameObject* body = GameObject::Create(tc.name);
    body->setLayer(tc.bodyLayer);
    body->transform()->setPosition(Vector3(x, 1, 0));
    // The bodies stand at x = -10, -5, 0 and 5, too far apart to touch each other and well inside
    // the floor's edges at -20 and 20.
    x += 5;
    Body(body);
    body->AddComponent<physics_test::ContactLog>();
    GameObject* model = Box("model", V3::zero, V3::one, tc.colliderLayer);
    model->transform()->SetParent(body->transform(), false);
    bodies.push_back({&tc, body});
  }
  Steps(50);
  for (auto& [tc, body] : bodies) {
    SCOPED_TRACE(tc->name);
    auto* log = body->GetComponent<physics_test::ContactLog>();
    if (tc->landsOnFloor) {
      // Resting height: the floor's top is at 0 and the box's half height is 0.5.
      EXPECT_NEAR(body->transform()->position().y, 0.5f, 0.05f);
      EXPECT_EQ(log->Count("CollisionEnter floor"), 1);
    } else {
      // The floor's underside is at -1, so a box centred below -2 has passed right through it.
      EXPECT_LT(body->transform()->position().y, -2.0f);
      EXPECT_TRUE(log->lines.empty());
    }
  }
}

TEST_F(QueryTest, TheMatrixIsSymmetricAndCanBeRestored) {
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(3, 7));
  Physics::IgnoreLayerCollision(3, 7);
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(3, 7));
  // Set as (3, 7) and read as (7, 3). The reversed call further down clears the pair for both
  // orders again.
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(7, 3));
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(3, 3));
  Physics::IgnoreLayerCollision(7, 3, false);
  EXPECT_FALSE(Physics::GetIgnoreLayerCollision(3, 7));
  // Layer masks are 32-bit values, so a layer numbered 40 has no bit in one.
  Physics::IgnoreLayerCollision(3, 40);  // out of range: ignored
  EXPECT_TRUE(Physics::GetIgnoreLayerCollision(3, 40));
}

TEST_F(QueryTest, ChangingTheMatrixAtRunTimeSeparatesTouchingBodies) {
  Box("floor", Vector3(0, -0.5f, 0), Vector3(40, 1, 40), floorLayer);
  GameObject* crate = Box("crate", Vector3(0, 0.5f, 0), V3::one, obstacleLayer);
  Body(crate);
  Steps(20);
  // Shows that the crate really rests on the floor before the rule changes, so the fall below
  // can't be a miss from the start.
  EXPECT_NEAR(crate->transform()->position().y, 0.5f, 0.02f);
  // The two are already touching here, so the existing contact has to be dropped and the resting
  // crate has to start moving again.
  Physics::IgnoreLayerCollision(floorLayer, obstacleLayer);
  Steps(30);
  EXPECT_LT(crate->transform()->position().y, -0.5f);
}

}  // namespace
