/*
 * Checks the transform hierarchy: how local and world values follow from each other, what
 * reparenting keeps, how children are found and ordered, and how turning and moving act. Each test
 * builds a few named objects, links them with SetParent, and compares positions or pointers
 * straight away, with no frame stepped in between.
 */
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "tests/support/SceneFixture.h"

using namespace engine;

namespace {

// Compares each component with an absolute tolerance, since rotations leave small float errors
// where the exact result would be 0 or a whole number.
void ExpectNear(const Vector3& a, const Vector3& b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

class TransformTest : public testing_support::SceneTest {};

TEST_F(TransformTest, WorldValuesComposeThroughTheHierarchy) {
  Transform* parent = GameObject::Create("parent")->transform();
  Transform* child = GameObject::Create("child")->transform();
  child->SetParent(parent);
  parent->setPosition({10, 0, 0});
  parent->setEulerAngles({0, 90, 0});
  parent->setLocalScale({2, 2, 2});
  child->setLocalPosition({0, 0, 1});
  // Parent faces +x, so the child's local forward offset lands on +x, doubled by the scale.
  ExpectNear(child->position(), {12, 0, 0});
  ExpectNear(child->forward(), V3::right);
  ExpectNear(child->lossyScale(), {2, 2, 2});
  // The way back: subtract 10, undo the turn, halve the scale, and (12, 0, 0) is (0, 0, 1) again.
  ExpectNear(parent->InverseTransformPoint(child->position()), {0, 0, 1});
  // Moving the parent moves the child (cached world values are refreshed).
  parent->setPosition({0, 5, 0});
  // Turn and scale still give an offset of (2, 0, 0), now added to (0, 5, 0).
  ExpectNear(child->position(), {2, 5, 0});
}

TEST_F(TransformTest, ReparentKeepsWorldPoseUnlessAskedNotTo) {
  Transform* a = GameObject::Create("a")->transform();
  Transform* b = GameObject::Create("b")->transform();
  a->setPosition({1, 2, 3});
  a->setEulerAngles({0, 45, 0});
  b->setPosition({5, 0, 0});
  // With true the local values are recomputed against a's position and 45 degree turn, so that b
  // stays put in the world.
  b->SetParent(a, true);
  ExpectNear(b->position(), {5, 0, 0});
  Transform* c = GameObject::Create("c")->transform();
  c->setLocalPosition({0, 0, 1});
  // With false the local values are kept as they are, so the world pose changes instead.
  c->SetParent(a, false);
  ExpectNear(c->localPosition(), {0, 0, 1});
  EXPECT_EQ(a->childCount(), 2);
  EXPECT_EQ(a->GetChild(1), c);
  // An object cannot become its own descendant.
  a->SetParent(c);
  // c is already a child of a, so the request would close a loop. It is ignored and a stays a
  // root.
  EXPECT_EQ(a->parent(), nullptr);
}

TEST_F(TransformTest, FindByPathAndSiblingOrder) {
  Transform* root = GameObject::Create("root")->transform();
  Transform* body = GameObject::Create("Body")->transform();
  Transform* wheel = GameObject::Create("Wheel")->transform();
  body->SetParent(root);
  wheel->SetParent(body);
  EXPECT_EQ(root->Find("Body/Wheel"), wheel);
  EXPECT_EQ(root->Find("Body/Nope"), nullptr);
  EXPECT_EQ(wheel->root(), root);
  EXPECT_TRUE(wheel->IsChildOf(root));
  // This path starts with the root's own name, whereas Transform::Find above starts below the
  // transform it is called on.
  EXPECT_EQ(GameObject::Find("root/Body/Wheel"), wheel->gameObject());
  Transform* first = GameObject::Create("First")->transform();
  first->SetParent(root);
  // Until this call Body, attached earlier, holds index 0.
  first->SetAsFirstSibling();
  EXPECT_EQ(root->GetChild(0), first);
  EXPECT_EQ(first->GetSiblingIndex(), 0);
}

TEST_F(TransformTest, RotateAroundAndLookAt) {
  Transform* t = GameObject::Create("t")->transform();
  t->setPosition({1, 0, 0});
  t->RotateAround(V3::zero, V3::up, 90);  // a positive turn about y takes +x toward -z
  ExpectNear(t->position(), {0, 0, -1});
  t->setPosition({0, 0, 0});
  // Sets the facing outright, so the turn left by RotateAround does not matter.
  t->LookAt(Vector3{0, 0, -5});
  ExpectNear(t->forward(), V3::back);
  t->Translate({0, 0, 2});  // along its own forward
  ExpectNear(t->position(), {0, 0, -2});
  // Space::World uses the world axes and ignores the object's rotation.
  t->Translate({0, 1, 0}, Space::World);
  ExpectNear(t->position(), {0, 1, -2});
}

}  // namespace
