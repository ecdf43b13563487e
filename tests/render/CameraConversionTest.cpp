// World, viewport and screen conversions of perspective and orthographic cameras.

#include <gtest/gtest.h>

#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "tests/support/SceneFixture.h"

namespace {

using engine::Vector3;

// Fixes the screen at 200x100 before any camera is made, so the expected pixels can be worked out
// by hand.
class CameraConversionTest : public testing_support::SceneTest {
 protected:
  CameraConversionTest() { engine::Screen::SetSize(200, 100); }
  engine::Camera* Make(Vector3 pos, Vector3 euler) {
    auto* go = engine::GameObject::Create("Cam");
    go->transform()->setPosition(pos);
    go->transform()->setEulerAngles(euler);
    return go->AddComponent<engine::Camera>();
  }
};

void ExpectNear(const Vector3& a, const Vector3& b, const char* what) {
  EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
  EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
  EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

// One point in world and viewport form. Viewport x and y run from 0 at the lower left to 1 at the
// upper right; z is the distance in front of the camera in world units.
struct Case {
  const char* name;
  bool ortho;
  Vector3 camPos, camEuler;
  Vector3 world, viewport;
};

TEST_F(CameraConversionTest, WorldToViewportAndScreen) {
  // Screen 200x100: aspect 2. Perspective cameras have a 90 degree vertical field of view,
  // orthographic ones a size of 5 (10 units high, 20 wide).
  const Case cases[] = {
      {"centre", false, {0, 0, 0}, {0, 0, 0}, {0, 0, 10}, {0.5f, 0.5f, 10}},
      {"right edge", false, {0, 0, 0}, {0, 0, 0}, {20, 0, 10}, {1.0f, 0.5f, 10}},
      {"top edge", false, {0, 0, 0}, {0, 0, 0}, {0, 10, 10}, {0.5f, 1.0f, 10}},
      {"lower left", false, {0, 0, 0}, {0, 0, 0}, {-10, -5, 10}, {0.25f, 0.25f, 10}},
      // Heading 90 looks along +x; the camera's right is then -z.
      {"turned right", false, {1, 2, 3}, {0, 90, 0}, {11, 2, -2}, {0.625f, 0.5f, 10}},
      // Pitch 90 looks straight down; the top of the picture is +z.
      {"looking down", false, {0, 10, 0}, {90, 0, 0}, {0, 0, 10}, {0.5f, 1.0f, 10}},
      {"ortho corner", true, {0, 0, -10}, {0, 0, 0}, {10, 5, 0}, {1.0f, 1.0f, 10}},
      {"ortho inside", true, {0, 0, -10}, {0, 0, 0}, {-5, 0, 3}, {0.25f, 0.5f, 13}},
  };
  // At 90 degrees the half height equals the depth, so at depth 10 the view is 20 high and 40
  // wide. "lower left" gives 0.5 - 10/40 = 0.25 and 0.5 - 5/20 = 0.25. "turned right" lies 5 units
  // along -z, the camera's right, giving 0.5 + 5/40 = 0.625.
  for (const Case& c : cases) {
    engine::Camera* cam = Make(c.camPos, c.camEuler);
    // Field of view and orthographic size are both set in each case; the ortho flag decides which
    // one counts.
    cam->setFieldOfView(90.0f);
    cam->setOrthographic(c.ortho);
    cam->setOrthographicSize(5.0f);
    ExpectNear(cam->WorldToViewportPoint(c.world), c.viewport, c.name);
    ExpectNear(cam->WorldToScreenPoint(c.world), {c.viewport.x * 200, c.viewport.y * 100, c.viewport.z}, c.name);
    // The way back needs the depth in z, because a viewport position alone describes a whole line
    // of points.
    ExpectNear(cam->ViewportToWorldPoint(c.viewport), c.world, c.name);
    ExpectNear(cam->ScreenToWorldPoint(cam->WorldToScreenPoint(c.world)), c.world, c.name);
    engine::Object::DestroyImmediate(cam->gameObject());
  }
}

TEST_F(CameraConversionTest, RectPlacesTheViewportInsideTheScreen) {
  auto* cam = Make({0, 0, 0}, {0, 0, 0});
  cam->setRect({0.5f, 0.0f, 0.5f, 1.0f});  // right half: 100x100, aspect 1
  cam->setFieldOfView(90.0f);
  EXPECT_FLOAT_EQ(cam->aspect(), 1.0f);
  // With aspect 1 the view is 20 wide at depth 10, so x = 10 is viewport 1. The rect starts at
  // pixel 100 and is 100 wide, which gives 200.
  ExpectNear(cam->WorldToScreenPoint({10, 0, 10}), {200, 50, 10}, "right edge of the right half");
  ExpectNear(cam->WorldToScreenPoint({-10, 0, 10}), {100, 50, 10}, "left edge of the right half");
  // The rect's corner comes off first: (150 - 100) / 100 = 0.5 and 25 / 100 = 0.25. The depth
  // passes through.
  ExpectNear(cam->ScreenToViewportPoint({150, 25, 3}), {0.5f, 0.25f, 3}, "screen to viewport");
}

TEST_F(CameraConversionTest, RaysStartOnTheNearPlane) {
  auto* cam = Make({0, 5, 0}, {90, 0, 0});
  cam->setNearClipPlane(0.5f);
  engine::Ray centre = cam->ScreenPointToRay({100, 50, 0});
  // The camera is at height 5 looking down and the near plane is 0.5 away, so the ray starts at
  // 4.5 and not at the camera.
  ExpectNear(centre.origin, {0, 4.5f, 0}, "origin");
  ExpectNear(centre.direction, {0, -1, 0}, "direction");
  cam->setFieldOfView(90.0f);
  // Camera space (2, 1, 1) at the top-right corner: right is +x, up is +z, forward is -y.
  engine::Ray corner = cam->ViewportPointToRay({1, 1, 0});
  ExpectNear(corner.direction, glm::normalize(Vector3(2, -1, 1)), "corner direction");
  // At depth 0.5 the corner is 1 to the right and 0.5 up in the picture, which here means +x and
  // +z.
  ExpectNear(corner.origin, {1.0f, 4.5f, 0.5f}, "corner origin");
  cam->setOrthographic(true);
  engine::Ray ortho = cam->ViewportPointToRay({1, 1, 0});
  ExpectNear(ortho.direction, {0, -1, 0}, "orthographic rays are parallel");
  // Relies on the default orthographic size of 5: half the height is 5 and, at aspect 2, half the
  // width is 10.
  ExpectNear(ortho.origin, {10, 4.5f, 5}, "orthographic origin at the corner");
}

TEST_F(CameraConversionTest, MainIsTheFirstEnabledTaggedCamera) {
  EXPECT_EQ(engine::Camera::main(), nullptr);
  auto* other = Make({0, 0, 0}, {0, 0, 0});
  auto* a = Make({0, 0, 0}, {0, 0, 0});
  a->gameObject()->setTag("MainCamera");
  auto* b = Make({0, 0, 0}, {0, 0, 0});
  b->gameObject()->setTag("MainCamera");
  EXPECT_EQ(engine::Camera::main(), a);
  // Two ways to drop out: a loses its component's enabled flag, b has its whole object switched
  // off. Either must make main() pass the camera over.
  a->setEnabled(false);
  EXPECT_EQ(engine::Camera::main(), b);
  b->gameObject()->SetActive(false);
  EXPECT_EQ(engine::Camera::main(), nullptr);
  (void)other;
}

}  // namespace
