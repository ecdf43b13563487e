// Trigger and collision notifications: who hears them, when, and how leaving the world ends them.

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "tests/physics/PhysicsFixture.h"

using namespace engine;
using physics_test::ContactLog;
using physics_test::Mover;

namespace {

// The pointers below are filled in by BuildCrossing and stay null in tests that don't call it.
// Several tests declare locals with the same names, such as zone, car and carLog, and those hide
// the members.
class EventTest : public physics_test::PhysicsTest {
 protected:
  /// A static trigger zone at the origin and a kinematic box that crosses it along x.
  void BuildCrossing() {
    zone = Box("zone", V3::zero);
    zone->GetComponent<BoxCollider>()->setIsTrigger(true);
    zoneLog = zone->AddComponent<ContactLog>();
    car = Box("car", Vector3(-3.1f, 0, 0));
    Body(car, true);
    carLog = car->AddComponent<ContactLog>();
    car->AddComponent<Mover>()->step = Vector3(0.3f, 0, 0);
  }

  GameObject* zone = nullptr;
  GameObject* car = nullptr;
  ContactLog* zoneLog = nullptr;
  ContactLog* carLog = nullptr;
};

TEST_F(EventTest, KinematicBodyThroughTriggerEntersOnceStaysEachStepExitsOnce) {
  BuildCrossing();
  // x = -3.1 + 0.3 k overlaps |x| < 1 for k = 8..13: six steps inside.
  Steps(20);
  // At k = 8 the car is at -0.7 and the zone hears the enter; k = 9 to 13 give five stays, the
  // last at 0.8; at k = 14 the car is at 1.1 and the exit follows. Twenty steps run well past
  // that, so a late extra line would show up too.
  std::vector<std::string> expected = {"TriggerEnter car"};
  for (int i = 0; i < 5; ++i) expected.push_back("TriggerStay car");
  expected.push_back("TriggerExit car");
  EXPECT_EQ(zoneLog->lines, expected);
  // The body's side hears the same about the zone.
  ASSERT_EQ(carLog->lines.size(), expected.size());
  // The size check above must be an ASSERT, because front() and back() on an empty vector are
  // undefined.
  EXPECT_EQ(carLog->lines.front(), "TriggerEnter zone");
  EXPECT_EQ(carLog->lines.back(), "TriggerExit zone");
}

TEST_F(EventTest, StaticTriggerAndStaticColliderNeverReport) {
  GameObject* zone = Box("zone", V3::zero);
  zone->GetComponent<BoxCollider>()->setIsTrigger(true);
  auto* log = zone->AddComponent<ContactLog>();
  // The centres are 0.2 apart and both boxes are one unit wide, so they do overlap. The silence
  // comes from neither object having a Rigidbody, not from distance.
  Box("wall", Vector3(0.2f, 0, 0));
  Steps(5);
  EXPECT_TRUE(log->lines.empty());
}

TEST_F(EventTest, FallingBoxAndFloorBothHearCollisionEnterOnce) {
  // The floor's top face is at -0.5 + 0.5 = 0 and the crate's underside starts at 1.5, so the
  // crate drops 1.5 units before it touches.
  GameObject* floor = Box("floor", Vector3(0, -0.5f, 0), Vector3(20, 1, 20));
  auto* floorLog = floor->AddComponent<ContactLog>();
  GameObject* crate = Box("crate", Vector3(0, 2, 0));
  Body(crate);
  auto* crateLog = crate->AddComponent<ContactLog>();
  Steps(100);
  EXPECT_EQ(crateLog->Count("CollisionEnter floor"), 1);
  EXPECT_EQ(floorLog->Count("CollisionEnter crate"), 1);
  EXPECT_EQ(crateLog->Count("CollisionExit floor"), 0);
  // The number of stays depends on the step in which the crate lands, so only a loose lower bound
  // is checked.
  EXPECT_GT(crateLog->Count("CollisionStay floor"), 10);

  // Only OnCollisionEnter writes lastCollision, so even after many stays this still describes the
  // first touch, impact speed included.
  const Collision& hit = crateLog->lastCollision;
  EXPECT_EQ(hit.gameObject, floor);
  EXPECT_EQ(hit.collider, floor->GetComponent<BoxCollider>());
  // The record describes the other side. The floor has no Rigidbody, so the crate sees null here,
  // while the floor's own record further down names the crate's body.
  EXPECT_EQ(hit.rigidbody, nullptr);
  ASSERT_GT(hit.contactCount(), 0);
  EXPECT_NEAR(hit.GetContact(0).normal.y, 1.0f, 1e-3f);  // from the floor toward the crate
  EXPECT_NEAR(hit.GetContact(0).point.y, 0.0f, 0.05f);
  EXPECT_LT(hit.relativeVelocity.y, -5.0f);  // it was falling at about 6 m/s
  EXPECT_EQ(floorLog->lastCollision.rigidbody, crate->GetComponent<Rigidbody>());
  // The same contact with its normal flipped: each listener gets the normal pointing from the
  // other object toward itself.
  EXPECT_NEAR(floorLog->lastCollision.GetContact(0).normal.y, -1.0f, 1e-3f);
}

TEST_F(EventTest, ChildColliderReportsToItsObjectAndToTheBodyObject) {
  Box("floor", Vector3(0, -0.5f, 0), Vector3(20, 1, 20));
  GameObject* car = GameObject::Create("car");
  car->transform()->setPosition(Vector3(0, 2, 0));
  Body(car);
  auto* carLog = car->AddComponent<ContactLog>();
  GameObject* model = Box("model", V3::zero);
  // With false the child keeps its local offset of zero, so the box moves up to the car at y = 2
  // instead of staying in the floor at the origin.
  model->transform()->SetParent(car->transform(), false);
  auto* modelLog = model->AddComponent<ContactLog>();
  Steps(60);
  EXPECT_EQ(carLog->Count("CollisionEnter floor"), 1);
  EXPECT_EQ(modelLog->Count("CollisionEnter floor"), 1);
  // The contact names the child's collider, the one that really touched. at(0) throws on an empty
  // list, which fails the test instead of reading past the end.
  EXPECT_EQ(modelLog->lastCollision.contacts.at(0).thisCollider, model->GetComponent<BoxCollider>());
}

struct LeaveCase {
  const char* name;
  // Plain function pointers are enough because the lambdas in the table capture nothing.
  void (*leave)(GameObject* car);
  void (*back)(GameObject* car);  // null when there is no way back
  bool atOnce;                    // destruction waits for the end of the frame
};

TEST_F(EventTest, LeavingTheWorldEndsTriggerContactsAndComingBackStartsFresh) {
  const LeaveCase cases[] = {
      {"deactivate", [](GameObject* c) { c->SetActive(false); }, [](GameObject* c) { c->SetActive(true); }, true},
      {"disable collider", [](GameObject* c) { c->GetComponent<BoxCollider>()->setEnabled(false); },
       [](GameObject* c) { c->GetComponent<BoxCollider>()->setEnabled(true); }, true},
      {"destroy", [](GameObject* c) { Object::Destroy(c); }, nullptr, false},
  };
  for (const LeaveCase& tc : cases) {
    SCOPED_TRACE(tc.name);
    // Resetting first destroys the old world before the next one is built. Assigning directly
    // would construct the new world while the old one was still alive.
    world.reset();
    world = std::make_unique<World>();
    GameObject* zone = Box("zone", V3::zero, Vector3(4, 4, 4));
    zone->GetComponent<BoxCollider>()->setIsTrigger(true);
    auto* log = zone->AddComponent<ContactLog>();
    GameObject* car = Box("car", V3::zero);
    Body(car, true);
    Steps(3);
    // The car starts inside the zone, so the first of the three steps gives the enter and the
    // other two give stays. This also guarantees that back() below has a line to read.
    ASSERT_EQ(log->lines, (std::vector<std::string>{"TriggerEnter car", "TriggerStay car", "TriggerStay car"}));
    tc.leave(car);
    if (tc.atOnce) {
      EXPECT_EQ(log->lines.back(), "TriggerExit car");  // not at the next step
    }
    Steps(3);
    // The count covers both timings: an exit sent at once must not be repeated by the later steps,
    // and a destroyed car must still produce one.
    EXPECT_EQ(log->Count("TriggerExit car"), 1);
    EXPECT_EQ(log->lines.back(), "TriggerExit car");
    // The zone and the car shared this spot, so finding the zone alone shows that queries have
    // lost the car as well.
    EXPECT_EQ(Physics::OverlapBox(V3::zero, Vector3(0.1f)), std::vector<Collider*>{zone->GetComponent<BoxCollider>()});

    // After a destroy the car pointer must not be used again, so this case ends here.
    if (!tc.back) continue;
    tc.back(car);
    Steps(2);
    // One enter for each time the car came into the world. The second step after its return then
    // gives the stay.
    EXPECT_EQ(log->Count("TriggerEnter car"), 2);
    EXPECT_EQ(log->lines.back(), "TriggerStay car");
  }
}

/// A pickup that switches itself off when something enters it.
class SelfHidingPickup : public Script<SelfHidingPickup> {
 public:
  // This runs while the enter is still being delivered, so the pair loses one of its objects
  // before the other side has been told.
  void OnTriggerEnter(Collider*) override { gameObject()->SetActive(false); }
};

TEST_F(EventTest, ObjectSwitchedOffInsideItsOwnEnterEndsThePairQuietly) {
  GameObject* coin = Box("coin", V3::zero);
  coin->GetComponent<BoxCollider>()->setIsTrigger(true);
  coin->AddComponent<SelfHidingPickup>();
  GameObject* car = Box("car", Vector3(0.2f, 0, 0));
  Body(car, true);
  auto* carLog = car->AddComponent<ContactLog>();
  Steps(3);
  // The coin was created first, so it heard the enter first and ended the pair before the car heard anything.
  EXPECT_FALSE(coin->activeSelf());
  EXPECT_TRUE(carLog->lines.empty());
  // The car gets no exit because it never heard an enter, yet the pair must not linger in the
  // world's records.
  EXPECT_EQ(physics().contactPairCount(), 0);
}

TEST_F(EventTest, LayerChangeAtRunTimeStopsContactsThatTheMatrixExcludes) {
  const int obstacle = LayerMask::NameToLayer("Obstacle");
  const int crashed = LayerMask::NameToLayer("CrashedObstacle");
  // The zone sits on layer 0, so only the crashed layer is cut off from it. The car starts on the
  // obstacle layer, which still meets the zone.
  Physics::IgnoreLayerCollision(crashed, 0);
  GameObject* zone = Box("zone", V3::zero, Vector3(4, 4, 4), 0);
  zone->GetComponent<BoxCollider>()->setIsTrigger(true);
  auto* log = zone->AddComponent<ContactLog>();
  GameObject* car = Box("car", V3::zero, V3::one, obstacle);
  Body(car, true);
  Steps(2);
  car->setLayer(crashed);
  Steps(2);
  // The boxes overlap throughout, so the exit comes from the layer change alone. The second step
  // after the change adds nothing.
  EXPECT_EQ(log->lines, (std::vector<std::string>{"TriggerEnter car", "TriggerStay car", "TriggerExit car"}));
}

}  // namespace
