/*
 * Gives the model tests a scene in which shipped models can be placed, measured, repainted and
 * drawn to pixels without a window. One offscreen display is made for the whole suite, while
 * assets, render settings and screen size are reset for each test. Place turns a template into an
 * object, BoundsOf measures it, and Shoot uses those bounds to set up a camera before reading back
 * an image.
 */
#include "tests/models/ModelFixture.h"

#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/assets/Assets.h"
#include "engine/assets/Paths.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Object.h"

namespace models_test {
namespace {
// Mesa's driver and the D-Bus library SDL loads stay loaded for the life of the process, so what
// they still hold at exit does not read as a leak.
const bool kDriverPinned = [] {
  // RTLD_NODELETE keeps the library mapped even after its other users close it. The results are
  // ignored, so a machine without one of these files simply goes on.
  dlopen("libEGL_mesa.so.0", RTLD_NOW | RTLD_NODELETE);
  dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_NODELETE);
  dlopen("libdbus-1.so.3", RTLD_NOW | RTLD_NODELETE);
  return true;
}();

// The first box is copied, since merging it into a default box would count that box as part of the
// model. After that, adding two opposite corners is enough to cover an axis-aligned box.
void Encapsulate(engine::Bounds& all, bool& any, const engine::Bounds& b) {
  if (!any) {
    all = b;
    any = true;
    return;
  }
  all.Encapsulate(b.min());
  all.Encapsulate(b.max());
}
}  // namespace

// Rows follow one another with four bytes per pixel: in an image 128 wide, pixel (2, 1) starts at
// byte (128 + 2) * 4 = 520. x and y must lie inside the image, as nothing checks them here.
engine::Color Image::At(int x, int y) const {
  const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void ModelTest::SetUpTestSuite() {
  display_ = engine::Display::Create({.offscreen = true, .width = 128, .height = 128});
}

ModelTest::ModelTest() {
  // The shipped assets, found from this folder of the source tree.
  engine::Paths::SetAssetsDir(std::filesystem::path(CROSSWAY_TEST_DATA).parent_path().parent_path().parent_path() /
                              "assets");
  // Clearing after the folder is set keeps assets cached from another folder from being served.
  engine::Assets::Clear();
  // Shoot changes the ambient light and leaves it changed, so each test has to start from a reset.
  engine::RenderSettings::Reset();
  engine::Screen::SetSize(128, 128);
}

// The template stays untouched and the caller gets its own instance. A missing template is
// recorded as a failure and returned as null, so callers must check.
engine::GameObject* ModelTest::Place(const std::string& path) {
  const engine::GameObject* tpl = engine::Assets::LoadTemplate(path);
  EXPECT_NE(tpl, nullptr) << path;
  if (!tpl) return nullptr;
  return engine::Object::Instantiate(tpl);
}

// Covers mesh and sprite renderers of the object and its children. With neither, the result is a
// default Bounds.
engine::Bounds ModelTest::BoundsOf(engine::GameObject* object) {
  engine::Bounds all;
  bool any = false;
  for (auto* r : object->transform()->GetComponentsInChildren<engine::MeshRenderer>())
    Encapsulate(all, any, r->bounds());
  for (auto* r : object->transform()->GetComponentsInChildren<engine::SpriteRenderer>())
    Encapsulate(all, any, r->bounds());
  return all;
}

void ModelTest::Paint(engine::GameObject* object, const std::string& texturePath) {
  auto texture = engine::Texture2D::Load(texturePath);
  for (auto* r : object->transform()->GetComponentsInChildren<engine::MeshRenderer>())
    r->material()->setMainTexture(texture);
}

Image ModelTest::Shoot(engine::GameObject* object, int width, int height, bool fromBehind, engine::Color background) {
  const engine::Bounds b = BoundsOf(object);
  const float radius = glm::length(b.extents);
  const float fov = 30.0f;
  engine::Vector3 dir = fromBehind ? engine::Vector3(0.0f, 1.2f, -1.0f) : engine::Vector3(-1.0f, 0.7f, 1.1f);
  dir = glm::normalize(dir);
  const float aspect = static_cast<float>(width) / static_cast<float>(height);
  // The field of view is vertical, so a picture narrower than it is high is limited by its width.
  // For radius 1 a square image gives tan(15°) = 0.268 and a distance of about 3.5; at half that
  // width the distance doubles.
  const float half = std::tan(fov * 0.5f * 3.14159265f / 180.0f) * std::min(1.0f, aspect);
  const float distance = radius / half * 0.95f;

  auto* camObject = engine::GameObject::Create("Camera");
  camObject->transform()->setPosition(b.center + dir * distance);
  camObject->transform()->LookAt(b.center);
  auto* cam = camObject->AddComponent<engine::Camera>();
  cam->setFieldOfView(fov);
  cam->setBackgroundColor(background);
  auto* sun = engine::GameObject::Create("Sun");
  // Light over the viewer's left shoulder.
  sun->transform()->setEulerAngles(fromBehind ? engine::Vector3(50.0f, 30.0f, 0.0f)
                                              : engine::Vector3(45.0f, 140.0f, 0.0f));
  sun->AddComponent<engine::Light>();
  // Still set after this method returns.
  engine::RenderSettings::ambientLight = {0.45f, 0.45f, 0.5f, 1.0f};

  Image img;
  img.width = width;
  img.height = height;
  // Draws the world and not just the given object, so anything else a test has placed can show up
  // too.
  img.rgba = world->system<engine::RenderSystem>().RenderPixels(width, height);
  // Removed at once, or a second call would run with two cameras and two suns.
  engine::Object::DestroyImmediate(camObject);
  engine::Object::DestroyImmediate(sun);
  return img;
}

int ModelTest::drawCalls() { return world->system<engine::RenderSystem>().drawCalls(); }

}  // namespace models_test
