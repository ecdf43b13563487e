// What the autopilot takes from the picture: vehicles hidden behind houses, trees or each other
// are not seen, road ends count once they have been in the picture, and the car's speed comes
// from where it was drawn.

#include <gtest/gtest.h>

#include <string>

#include "engine/core/LayerMask.h"
#include "engine/input/Screen.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "game/bot/Sight.h"
#include "tests/support/SceneFixture.h"

namespace {

using engine::Vector3;

// A camera 10 up at the origin looking straight down: with a 90 degree field of view on a square
// screen it shows x and z from -10 to 10 at the ground.
class SightTest : public testing_support::SceneTest {
 protected:
  SightTest() {
    engine::Screen::SetSize(100, 100);
    camera = MakeCamera({0, 10, 0});
  }

  engine::Camera* MakeCamera(Vector3 at) {
    auto* go = engine::GameObject::Create("Camera");
    go->setTag("MainCamera");
    go->transform()->setPosition(at);
    go->transform()->setEulerAngles({90, 0, 0});
    auto* cam = go->AddComponent<engine::Camera>();
    cam->setFieldOfView(90.0f);
    return cam;
  }

  engine::BoxCollider* Box(const std::string& name, const char* layer, Vector3 center, Vector3 size,
                           bool trigger = false) {
    auto* go = engine::GameObject::Create(name);
    go->setLayer(engine::LayerMask::NameToLayer(layer));
    go->transform()->setPosition(center);
    auto* box = go->AddComponent<engine::BoxCollider>();
    box->setSize(size);
    box->setIsTrigger(trigger);
    return box;
  }

  static engine::Bounds BoundsOf(Vector3 center, Vector3 size) { return {center, size * 0.5f}; }

  engine::Camera* camera = nullptr;
};

TEST_F(SightTest, AVehicleIsSeenOnlyWhenSomeOfItShowsUncovered) {
  const Vector3 car(1.0f, 0.5f, 1.0f);
  struct Case {
    const char* name;
    Vector3 at;
    const char* coverLayer;         // nullptr: nothing over it
    Vector3 coverShift, coverSize;  // from the vehicle
    bool trigger;
    bool seen;
  };
  const Case cases[] = {
      {"in the open", {2, 0.5f, 3}, nullptr, {}, {}, false, true},
      {"out of the picture", {30, 0.5f, 3}, nullptr, {}, {}, false, false},
      {"under a house", {2, 0.5f, 3}, "Obstacle", {0, 3, 0}, {4, 1, 4}, false, false},
      {"under a tree's crown", {2, 0.5f, 3}, "Scenery", {0, 3, 0}, {4, 1, 4}, true, false},
      {"half under a house", {2, 0.5f, 3}, "Obstacle", {0.5f, 3, 0}, {1, 1, 4}, false, true},
      {"beside a house", {2, 0.5f, 3}, "Obstacle", {-2, 3, 0}, {1, 1, 1}, false, true},
  };
  for (const Case& c : cases) {
    engine::BoxCollider* vehicle = Box("Vehicle", "Obstacle", c.at, car);
    engine::BoxCollider* cover = nullptr;
    if (c.coverLayer) cover = Box("Cover", c.coverLayer, c.at + c.coverShift, c.coverSize, c.trigger);
    Frames(1);
    EXPECT_EQ(bot::InSight(vehicle, BoundsOf(c.at, car)), c.seen) << c.name;
    engine::GameObject::Destroy(vehicle->gameObject());
    if (cover) engine::GameObject::Destroy(cover->gameObject());
    Frames(1);
  }
}

TEST_F(SightTest, AVehicleBehindAnotherIsHiddenButTheFrontOneIsSeen) {
  // A lorry right over a small car, between it and the camera.
  const Vector3 smallAt(3, 0.5f, 3), lorryAt(3, 2.5f, 3);
  engine::BoxCollider* small = Box("Car", "Obstacle", smallAt, {1, 1, 1});
  engine::BoxCollider* lorry = Box("Lorry", "Obstacle", lorryAt, {3, 2, 3});
  Frames(1);
  EXPECT_FALSE(bot::InSight(small, BoundsOf(smallAt, {1, 1, 1})));
  EXPECT_TRUE(bot::InSight(lorry, BoundsOf(lorryAt, {3, 2, 3})));
}

TEST_F(SightTest, ALampShowsUnlessSomethingStandsBetweenItAndTheCamera) {
  const Vector3 lamp(2, 1, 3);
  struct Case {
    const char* name;
    Vector3 at;
    const char* coverLayer;  // nullptr: nothing over it
    Vector3 coverAt, coverSize;
    bool trigger;
    bool shows;
  };
  const Case cases[] = {
      {"in the open", lamp, nullptr, {}, {}, false, true},
      {"out of the picture", {30, 1, 3}, nullptr, {}, {}, false, false},
      {"under a roof", lamp, "Obstacle", {2, 4, 3}, {3, 1, 3}, false, false},
      {"under a tree's crown", lamp, "Scenery", {2, 4, 3}, {3, 1, 3}, true, false},
      {"behind a hill", lamp, "Floor", {2, 3, 3}, {3, 1, 3}, false, false},
      // The pole it hangs on is the lamp's own: what lies that close counts as the lamp.
      {"on its pole", lamp, "Obstacle", {2, 0.5f, 3}, {0.2f, 1.2f, 0.2f}, false, true},
  };
  for (const Case& c : cases) {
    engine::BoxCollider* cover = c.coverLayer ? Box("Cover", c.coverLayer, c.coverAt, c.coverSize, c.trigger) : nullptr;
    Frames(1);
    EXPECT_EQ(bot::Unhidden(c.at, 0.3f), c.shows) << c.name;
    if (cover) engine::GameObject::Destroy(cover->gameObject());
    Frames(1);
  }
}

TEST_F(SightTest, RoadPointsCountOnceTheyHaveBeenInThePicture) {
  bot::RoadMemory road;
  const Vector3 near(0, 0, 5), far(0, 0, 25);
  EXPECT_TRUE(road.Seen(near));
  EXPECT_FALSE(road.Seen(far));
  // The road leaves the picture (and its margin of a unit) at z 11.
  EXPECT_NEAR(bot::RoadMemory::VisibleShare(near, {0, 0, 15}), 0.6f, 0.01f);
  // The camera moves on: what it showed before is still known, what it shows now is learned.
  camera->transform()->setPosition({0, 10, 20});
  EXPECT_TRUE(road.Seen(near));
  EXPECT_TRUE(road.Seen(far));
  camera->transform()->setPosition({0, 10, 100});
  EXPECT_TRUE(road.Remembers(far));
  EXPECT_FALSE(road.Seen({0, 0, 40}));
  road.Clear();
  EXPECT_FALSE(road.Remembers(near));
}

TEST_F(SightTest, TheCarsSpeedComesFromHowFarItWasDrawnToMove) {
  bot::SpeedWatch watch;
  struct Step {
    float speed;  // units a second this stretch
    int frames;
    float expected;
  };
  // Steady, then stopping, then put back at the start (a jump, not a speed).
  Vector3 at(0.0f);
  float now = 0.0f;
  for (Step s : {Step{12.0f, 30, 12.0f}, Step{0.0f, 30, 0.0f}, Step{6.0f, 30, 6.0f}}) {
    for (int i = 0; i < s.frames; ++i) {
      now += 1.0f / 60.0f;
      at.z += s.speed / 60.0f;
      watch.See(at, now);
    }
    EXPECT_NEAR(watch.speed(), s.expected, 0.05f) << s.speed;
  }
  now += 1.0f / 60.0f;
  watch.See({0, 0, 0}, now);
  EXPECT_LT(watch.speed(), 6.5f);
  now += 1.0f / 60.0f;
  watch.See({0, 0, 0.1f}, now);
  EXPECT_NEAR(watch.speed(), 6.0f, 0.05f);
}

}  // namespace
