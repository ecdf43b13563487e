/*
 * Gives rendering tests one GL display for the whole suite and a clean world for each test. A test
 * places a camera, lights and boxes with the Make helpers, calls Render to draw them into a Pixels
 * buffer, and then probes single pixels or compares the whole picture with a stored image. The
 * display must exist before the first test draws, while the render settings and screen size are
 * global and are put back before each test.
 */
#pragma once
// A world with an offscreen display for the suite, and helpers to build small scenes and read
// rendered pixels.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "tests/support/SceneFixture.h"

namespace render_test {

struct Pixels {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // rows from the bottom
  // Each pixel takes four bytes, so (48, 48) in a picture 96 wide starts at byte (48 * 96 + 48) *
  // 4 = 18624. The index is not checked: x and y must lie inside the picture.
  engine::Color At(int x, int y) const {
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
  }
};

class RenderTest : public testing_support::SceneTest {
 protected:
  static void SetUpTestSuite() {
    display_ = engine::Display::Create({.offscreen = true, .width = 96, .height = 96});
  }
  static void TearDownTestSuite() { display_.reset(); }

  // Tests change the fog and ambient light through static fields, which would otherwise carry over
  // into the next test.
  RenderTest() {
    engine::RenderSettings::Reset();
    engine::Screen::SetSize(96, 96);
  }

  // A fatal failure here makes GoogleTest skip the test's body, so the tests can draw without
  // checking the display themselves.
  void SetUp() override { ASSERT_NE(display_, nullptr) << "no offscreen GL context"; }

  engine::Camera* MakeCamera(engine::Vector3 position, engine::Vector3 euler, float fov = 60.0f) {
    auto* go = engine::GameObject::Create("Camera");
    go->setTag("MainCamera");
    go->transform()->setPosition(position);
    go->transform()->setEulerAngles(euler);
    auto* cam = go->AddComponent<engine::Camera>();
    cam->setFieldOfView(fov);
    // Black makes any pixel that no object covers read as zero.
    cam->setBackgroundColor({0.0f, 0.0f, 0.0f, 1.0f});
    return cam;
  }

  engine::Light* MakeSun(engine::Vector3 euler, float intensity = 1.0f) {
    auto* go = engine::GameObject::Create("Sun");
    go->transform()->setEulerAngles(euler);
    auto* l = go->AddComponent<engine::Light>();
    l->setIntensity(intensity);
    return l;
  }

  engine::GameObject* MakeBox(engine::Vector3 position, const std::shared_ptr<engine::Material>& material,
                              engine::PrimitiveType type = engine::PrimitiveType::Cube) {
    auto* go = engine::GameObject::Create("Box");
    go->transform()->setPosition(position);
    go->AddComponent<engine::MeshFilter>()->setSharedMesh(engine::Primitives::Get(type));
    // The material is set as shared, so boxes given the same pointer keep using one material, and
    // a later change to it shows on all of them.
    go->AddComponent<engine::MeshRenderer>()->setSharedMaterial(material);
    return go;
  }

  static std::shared_ptr<engine::Material> Colored(const engine::Color& c, const char* shader = "Standard") {
    auto m = std::make_shared<engine::Material>(shader);
    m->setColor(c);
    return m;
  }

  engine::RenderSystem& renderer() { return world->system<engine::RenderSystem>(); }

  Pixels Render(int w = 96, int h = 96) {
    Pixels p;
    p.width = w;
    p.height = h;
    p.rgba = renderer().RenderPixels(w, h);
    return p;
  }

  /// Compares with the checked-in image; CROSSWAY_UPDATE_GOLDEN=1 writes it instead.
  void ExpectMatchesGolden(const Pixels& px, const std::string& name);

  static inline std::unique_ptr<engine::Display> display_;
};

}  // namespace render_test
