// Taking up changes without looking at every collider: moves through the hierarchy, colliders
// switched off and on, layers, resting kinematic bodies and bodies that only carry triggers.

#include <gtest/gtest.h>

#include "tests/physics/PhysicsFixture.h"

using namespace engine;
using physics_test::ContactLog;
using physics_test::Mover;

namespace {

/// Counts what it is told.
struct CountingWatcher final : TransformWatcher {
  std::vector<Transform*> told;
  void TransformChanged(Transform& t) override { told.push_back(&t); }
};

class TrackingTest : public physics_test::PhysicsTest {
 protected:
  static bool HitsAt(float z) { return Physics::Raycast(Vector3(0, 0, z - 5), V3::forward, 4.6f); }
};

TEST_F(TrackingTest, AWatcherIsToldOncePerLookAboutChangesAboveTheTransformToo) {
  GameObject* top = GameObject::Create("top");
  GameObject* middle = GameObject::Create("middle");
  middle->transform()->SetParent(top->transform(), false);
  GameObject* leaf = GameObject::Create("leaf");
  leaf->transform()->SetParent(middle->transform(), false);
  CountingWatcher w;
  leaf->transform()->hasChanged = false;
  leaf->transform()->Watch(&w);
  EXPECT_TRUE(w.told.empty()) << "nothing changed yet";

  // Two moves above it with nobody reading world values in between still reach it, once.
  top->transform()->setPosition({1, 0, 0});
  top->transform()->setPosition({2, 0, 0});
  middle->transform()->setLocalScale({2, 2, 2});
  ASSERT_EQ(w.told.size(), 1u);
  EXPECT_EQ(w.told[0], leaf->transform());

  leaf->transform()->hasChanged = false;
  leaf->transform()->Rewatch();
  top->transform()->setPosition({3, 0, 0});
  EXPECT_EQ(w.told.size(), 2u) << "told again after the watcher looked";

  // Watching a transform already marked changed tells at once; unwatching stops it.
  CountingWatcher fresh;
  middle->transform()->Watch(&fresh);
  EXPECT_EQ(fresh.told.size(), 1u);
  middle->transform()->Watch(nullptr);
  middle->transform()->setPosition({0, 5, 0});
  EXPECT_EQ(fresh.told.size(), 1u);
  EXPECT_EQ(middle->transform()->watcher(), nullptr);
}

TEST_F(TrackingTest, QueriesFindCollidersMovedThroughTheirParents) {
  GameObject* root = GameObject::Create("root");
  GameObject* holder = GameObject::Create("holder");
  holder->transform()->SetParent(root->transform(), false);
  GameObject* box = Box("box", V3::zero);
  box->transform()->SetParent(holder->transform(), false);
  // Many still colliders around, none of them in the way.
  for (int i = 0; i < 50; ++i) Box("still" + std::to_string(i), Vector3(10 + i, 0, 0));
  EXPECT_TRUE(HitsAt(0));

  struct Case {
    const char* what;
    Transform* moved;
    float z;
  };
  for (Case c : {Case{"grandparent", root->transform(), 20}, Case{"grandparent again", root->transform(), 40},
                 Case{"parent", holder->transform(), 60}, Case{"itself", box->transform(), 80}}) {
    c.moved->setPosition(c.moved->position() + Vector3(0, 0, c.z - box->transform()->position().z));
    EXPECT_TRUE(HitsAt(c.z)) << c.what;
    EXPECT_FALSE(HitsAt(c.z - 20)) << c.what;
  }

  // Two moves of the grandparent between queries, without reading anything in between.
  root->transform()->Translate(Vector3(0, 0, 5), Space::World);
  root->transform()->Translate(Vector3(0, 0, 5), Space::World);
  EXPECT_TRUE(HitsAt(90));

  // Moved under a new parent.
  GameObject* other = GameObject::Create("other");
  other->transform()->setPosition({0, 0, 200});
  const float local = box->transform()->localPosition().z;
  box->transform()->SetParent(other->transform(), false);
  EXPECT_TRUE(HitsAt(200 + local));
  other->transform()->setPosition({0, 0, 300});
  EXPECT_TRUE(HitsAt(300 + local));
  EXPECT_FALSE(HitsAt(200 + local));
}

TEST_F(TrackingTest, AColliderMovedWhileOffOrBetweenStepsIsWhereItsTransformIs) {
  GameObject* parent = GameObject::Create("parent");
  GameObject* box = Box("box", V3::zero);
  box->transform()->SetParent(parent->transform(), false);
  auto* collider = box->GetComponent<BoxCollider>();
  Steps(1);
  collider->setEnabled(false);
  parent->transform()->setPosition({0, 0, 30});
  EXPECT_FALSE(HitsAt(30));
  collider->setEnabled(true);
  EXPECT_TRUE(HitsAt(30));
  Steps(2);
  parent->transform()->setPosition({0, 0, 50});
  Steps(1);
  EXPECT_TRUE(HitsAt(50));
  EXPECT_FALSE(HitsAt(30));

  // The layer changed between steps is what the next query filters by.
  box->setLayer(LayerMask::NameToLayer("Obstacle"));
  EXPECT_FALSE(Physics::Raycast(Vector3(0, 0, 45), V3::forward, 10.0f, LayerMask::GetMask({"Default"})));
  EXPECT_TRUE(Physics::Raycast(Vector3(0, 0, 45), V3::forward, 10.0f, LayerMask::GetMask({"Obstacle"})));
}

TEST_F(TrackingTest, AKinematicBodyStillForLongMovesAndTouchesAgain) {
  GameObject* wall = Box("wall", Vector3(0, 0, 10));
  wall->GetComponent<BoxCollider>()->setIsTrigger(true);
  auto* log = wall->AddComponent<ContactLog>();
  GameObject* car = Box("car", V3::zero);
  Rigidbody* rb = Body(car, true);
  Steps(30);
  EXPECT_TRUE(log->lines.empty());
  EXPECT_EQ(rb->velocity(), V3::zero);

  auto* mover = car->AddComponent<Mover>();
  mover->step = Vector3(0, 0, 1);
  Steps(5);
  EXPECT_NEAR(car->transform()->position().z, 5.0f, 1e-4f);
  EXPECT_NEAR(rb->velocity().z, 1.0f / Time::fixedDeltaTime(), 1e-2f);
  mover->setEnabled(false);
  Steps(3);
  EXPECT_EQ(rb->velocity(), V3::zero) << "a still step stops it";

  // Parked for long, then put next to the wall and pushed in.
  Steps(30);
  rb->setPosition(Vector3(0, 0, 8.5f));
  mover->setEnabled(true);
  Steps(2);
  EXPECT_EQ(log->Count("TriggerEnter car"), 1);
}

TEST_F(TrackingTest, AKinematicBodyWithOnlyTriggersMovesThemAndHasAVelocity) {
  GameObject* floor = Box("floor", Vector3(0, 0, 20), Vector3(4, 1, 4));
  GameObject* tree = GameObject::Create("tree");
  Rigidbody* rb = Body(tree, true);
  GameObject* crown = Box("crown", V3::zero);
  crown->transform()->SetParent(tree->transform(), false);
  crown->GetComponent<BoxCollider>()->setIsTrigger(true);
  auto* log = tree->AddComponent<ContactLog>();
  Steps(3);
  EXPECT_TRUE(log->lines.empty());

  // Placed onto the floor the way scenery is placed: through its transform.
  tree->transform()->setPosition({0, 0, 20});
  Steps(2);
  EXPECT_EQ(log->Count("TriggerEnter floor"), 1);
  EXPECT_TRUE(crown->GetComponent<BoxCollider>()->isInWorld());

  // Driven off by moves: the trigger follows and the body reports its speed.
  auto* mover = tree->AddComponent<Mover>();
  mover->step = Vector3(0, 0, 2);
  Steps(5);
  EXPECT_EQ(log->Count("TriggerExit floor"), 1);
  EXPECT_NEAR(rb->velocity().z, 2.0f / Time::fixedDeltaTime(), 1e-2f);
  EXPECT_NEAR(crown->GetComponent<BoxCollider>()->bounds().center.z, tree->transform()->position().z, 1e-4f);
  mover->setEnabled(false);
  Steps(2);
  EXPECT_EQ(rb->velocity(), V3::zero);
  (void)floor;

  // Given a solid part it takes part in collisions like any kinematic body.
  GameObject* trunk = Box("trunk", V3::zero);
  trunk->transform()->SetParent(tree->transform(), false);
  GameObject* ball = GameObject::Create("ball");
  ball->transform()->setPosition(tree->transform()->position() + Vector3(0, 3, 0));
  ball->AddComponent<SphereCollider>()->setRadius(0.5f);
  Body(ball);
  Steps(60);
  EXPECT_GT(ball->transform()->position().y, tree->transform()->position().y + 0.9f) << "rests on the trunk";
}

}  // namespace
