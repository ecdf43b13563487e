/*
 * Queries a small physics scene by shape, layer mask and direction, and then checks which layers
 * may collide. The fixture builds three boxes whose edges the tests measure against: a floor, a
 * car ahead on the z axis and a trigger zone behind. Physics settings are static, so they are
 * reset before use, and the layer test resets them again at its end because it has changed the
 * collision matrix.
 */
#include <gtest/gtest.h>

#include "engine/core/LayerMask.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "game/core/ObjectSearcher.h"
#include "tests/support/SceneFixture.h"

using namespace engine;
using Korvane::ObjectSearcher;
using Form = ObjectSearcher::Form;

namespace {

class ObjectSearcherTest : public testing_support::SceneTest {
 protected:
  ObjectSearcherTest() {
    Physics::ResetSettings();
    world->system<PhysicsWorld>();
    // The floor's top face is at y = 0. The car spans x from -0.5 to 0.5 and z from 4 to 6, and
    // the distances in the tests are chosen around these faces.
    floor = Box("Floor", {0, -0.5f, 0}, {10, 1, 10}, "Floor");
    car = Box("Car", {0, 0.5f, 5}, {1, 0.8f, 2}, "Obstacle");
    zone = Box("Zone", {0, 0.5f, -5}, {2, 2, 2}, "Obstacle");
    zone->GetComponent<BoxCollider>()->setIsTrigger(true);
    Frames(2);
  }
  GameObject* Box(const char* name, Vector3 at, Vector3 size, const char* layer) {
    GameObject* go = GameObject::Create(name);
    go->setLayer(LayerMask::NameToLayer(layer));
    go->transform()->setPosition(at);
    go->AddComponent<BoxCollider>()->setSize(size);
    return go;
  }
  const uint32_t obstacles = LayerMask::GetMask({"Obstacle"});
  const uint32_t floors = LayerMask::GetMask({"Floor"});
  GameObject *floor, *car, *zone;
};

TEST_F(ObjectSearcherTest, OverlapsByFormAndLayer) {
  auto inBox = ObjectSearcher::GetObject(Form::Box, {0, 0.5f, 5}, {1, 1, 1}, obstacles);
  // The query box reaches down to y = -0.5 and so into the floor as well; the mask is what leaves
  // the car alone in the result.
  ASSERT_EQ(inBox.size(), 1u);
  EXPECT_EQ(inBox[0]->gameObject(), car);
  EXPECT_TRUE(ObjectSearcher::GetObject(Form::Box, {0, 0.5f, 5}, {1, 1, 1}, LayerMask::GetMask({"Player"})).empty());
  // Sphere uses halfExtents.x as its radius: 0.4 around z = 3.5 misses the car (front at z = 4), 0.6 reaches it.
  EXPECT_TRUE(ObjectSearcher::GetObject(Form::Sphere, {0, 0.5f, 3.5f}, {0.4f, 9, 9}, obstacles).empty());
  EXPECT_EQ(ObjectSearcher::GetObject(Form::Sphere, {0, 0.5f, 3.5f}, {0.6f, 0, 0}, obstacles).size(), 1u);
  // A point has no volume, so the result is empty even inside the car, with all layers and large
  // half extents.
  EXPECT_TRUE(ObjectSearcher::GetObject(Form::Point, {0, 0.5f, 5}, {5, 5, 5}, Physics::AllLayers).empty());
  // Triggers are found too.
  EXPECT_EQ(ObjectSearcher::OverlapBox({0, 0.5f, -5}, {0.1f, 0.1f, 0.1f}, obstacles).size(), 1u);
  EXPECT_EQ(ObjectSearcher::OverlapSphere({0, 0, 0}, 0.1f, floors).size(), 1u);
}

TEST_F(ObjectSearcherTest, RaysAndSweeps) {
  // The ray starts at z = 0 and the car's front is 4 away, so a length of 5 reaches it and 3 does
  // not.
  EXPECT_TRUE(ObjectSearcher::HasObject({0, 0.5f, 0}, V3::forward, 5, obstacles));
  EXPECT_FALSE(ObjectSearcher::HasObject({0, 0.5f, 0}, V3::forward, 3, obstacles)) << "the car starts at z = 4";
  EXPECT_EQ(ObjectSearcher::RaycastHit(Form::Point, {0, 5, 0}, V3::zero, V3::down, 10, floors), floor->transform());
  EXPECT_EQ(ObjectSearcher::RaycastHit(Form::Box, {0, 5, 0}, V3::zero, V3::down, 10, obstacles), nullptr);
  // A ray beside the car misses; a sphere of radius 1 along the same line grazes it.
  EXPECT_EQ(ObjectSearcher::RaycastHit(Form::Point, {0.9f, 0.5f, 0}, V3::zero, V3::forward, 10, obstacles), nullptr);
  // The line runs at x = 0.9, which is 0.4 outside the car's side at 0.5, well within the radius
  // of 1.
  EXPECT_EQ(ObjectSearcher::RaycastHit(Form::Sphere, {0.9f, 0.5f, 0}, {1, 0, 0}, V3::forward, 10, obstacles),
            car->transform());
  // With a half width of 0.5 the box covers x from 0.4 to 1.4 and overlaps the car's side at 0.5.
  // Started at x = 3 it reaches down to 2.5 and passes by.
  EXPECT_TRUE(ObjectSearcher::HasObjectInBox({0.9f, 0.5f, 0}, {0.5f, 0.2f, 0.2f}, V3::forward, 10, obstacles));
  EXPECT_FALSE(ObjectSearcher::HasObjectInBox({3, 0.5f, 0}, {0.5f, 0.2f, 0.2f}, V3::forward, 10, obstacles));
}

}  // namespace

#include "game/core/GameLayers.h"

namespace {

TEST(GameLayersTest, SceneryFeelsOnlyTheRoad) {
  Physics::ResetSettings();
  Korvane::GameLayers::Configure();
  const int scenery = LayerMask::NameToLayer("Scenery");
  EXPECT_TRUE(Physics::LayersCollide(scenery, LayerMask::NameToLayer("Floor")));
  EXPECT_TRUE(Physics::LayersCollide(scenery, LayerMask::NameToLayer("PlayerRoad")));
  // Scenery is in its own list: two pieces of scenery do not collide with each other either.
  for (const char* other : {"Default", "Scenery", "Obstacle", "Player"})
    EXPECT_FALSE(Physics::LayersCollide(scenery, LayerMask::NameToLayer(other))) << other;
  EXPECT_TRUE(Physics::LayersCollide(LayerMask::NameToLayer("Player"), LayerMask::NameToLayer("Obstacle")));
  Physics::ResetSettings();
}

}  // namespace
