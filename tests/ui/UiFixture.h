#pragma once
// A world with an offscreen display (540 × 960, half the reference size) for UI tests: canvases,
// elements, pointer input and golden-image comparison.

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/LayerMask.h"
#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UISystem.h"
#include "tests/support/SceneFixture.h"

namespace ui_test {

struct Pixels {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // rows from the bottom
  engine::Color At(int x, int y) const {
    const uint8_t* p = &rgba[(static_cast<size_t>(y) * width + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
  }
};

class UiTest : public testing_support::SceneTest {
 protected:
  static constexpr int kWidth = 540, kHeight = 960;

  static void SetUpTestSuite() {
    // Mesa's driver and the D-Bus library SDL loads are unloaded before exit, and what they still
    // hold reads as a leak from an unknown module: keep them loaded for the whole process.
    dlopen("libEGL_mesa.so.0", RTLD_NOW | RTLD_NODELETE);
    dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_NOW | RTLD_NODELETE);
    dlopen("libdbus-1.so.3", RTLD_NOW | RTLD_NODELETE);
    display_ = engine::Display::Create({.offscreen = true, .width = kWidth, .height = kHeight});
  }
  static void TearDownTestSuite() { display_.reset(); }

  UiTest() {
    engine::Screen::SetSize(kWidth, kHeight);
    engine::Input::Reset();
  }
  ~UiTest() override { engine::Input::Reset(); }

  /// A screen-space canvas drawn by a camera of that depth, taking taps.
  engine::GameObject* MakeCanvas(const std::string& name, float depth) {
    using namespace engine;
    GameObject* root = GameObject::Create(name);
    root->setLayer(LayerMask::NameToLayer("UI"));
    root->AddComponent<ui::RectTransform>();
    auto* canvas = root->AddComponent<ui::Canvas>();
    root->AddComponent<ui::CanvasScaler>();
    root->AddComponent<ui::GraphicRaycaster>();
    GameObject* cam = GameObject::Create("UICamera");
    cam->transform()->SetParent(root->transform(), false);
    auto* c = cam->AddComponent<Camera>();
    c->setClearFlags(CameraClearFlags::Depth);
    c->setCullingMask(LayerMask::Bit(LayerMask::NameToLayer("UI")));
    c->setOrthographic(true);
    c->setDepth(depth);
    canvas->worldCamera = c;
    if (!engine::ui::EventSystem::current()) {
      GameObject* es = GameObject::Create("EventSystem");
      es->AddComponent<ui::EventSystem>();
    }
    return root;
  }

  /// A scene camera that clears to a colour under the UI.
  void MakeBackground(const engine::Color& c) {
    auto* go = engine::GameObject::Create("Main Camera");
    auto* cam = go->AddComponent<engine::Camera>();
    cam->setBackgroundColor(c);
    cam->setCullingMask(0);
    cam->setDepth(-1);
  }

  static engine::GameObject* MakeElement(const std::string& name, engine::GameObject* parent, engine::Vector2 pos,
                                         engine::Vector2 size) {
    auto* go = engine::GameObject::Create(name);
    go->transform()->SetParent(parent->transform(), false);
    auto* rt = go->AddComponent<engine::ui::RectTransform>();
    rt->setSizeDelta(size);
    rt->setAnchoredPosition(pos);
    return go;
  }

  static engine::ui::Image* MakeImage(const std::string& name, engine::GameObject* parent, engine::Vector2 pos,
                                      engine::Vector2 size, const engine::Color& c = engine::Color::white()) {
    auto* img = MakeElement(name, parent, pos, size)->AddComponent<engine::ui::Image>();
    img->setColor(c);
    return img;
  }

  /// Canvas point (origin at the centre, reference pixels) to screen pixels.
  static engine::Vector2 ToScreen(engine::Vector2 canvasPoint) {
    return canvasPoint * 0.5f + engine::Vector2(kWidth * 0.5f, kHeight * 0.5f);
  }

  /// A mouse tap (press one frame, release the next) at a canvas point.
  void Tap(engine::Vector2 canvasPoint) {
    engine::Vector2 p = ToScreen(canvasPoint);
    engine::Input::QueueMouseMove(p);
    engine::Input::QueueMouseButton(0, true);
    Frames(1);
    engine::Input::QueueMouseButton(0, false);
    Frames(1);
  }

  /// Press at one canvas point, move in steps to another, release there.
  void Drag(engine::Vector2 from, engine::Vector2 to, int steps = 5) {
    engine::Input::QueueMouseMove(ToScreen(from));
    engine::Input::QueueMouseButton(0, true);
    Frames(1);
    for (int i = 1; i <= steps; ++i) {
      engine::Input::QueueMouseMove(ToScreen(from + (to - from) * (static_cast<float>(i) / steps)));
      Frames(1);
    }
    engine::Input::QueueMouseButton(0, false);
    Frames(1);
  }

  engine::RenderSystem& renderer() { return world->system<engine::RenderSystem>(); }

  Pixels Render() {
    Pixels p;
    p.width = kWidth;
    p.height = kHeight;
    p.rgba = renderer().RenderPixels(kWidth, kHeight);
    return p;
  }

  /// Compares with the checked-in image; CROSSWAY_UPDATE_GOLDEN=1 writes it instead.
  static void ExpectMatchesGolden(const Pixels& px, const std::string& dataDir, const std::string& name) {
    ASSERT_FALSE(px.rgba.empty());
    const std::string file = dataDir + "/golden/" + name + ".png";
    if (const char* update = std::getenv("CROSSWAY_UPDATE_GOLDEN"); update && std::string(update) == "1") {
      std::filesystem::create_directories(std::filesystem::path(file).parent_path());
      ASSERT_TRUE(engine::WritePng(file, px.width, px.height, px.rgba));
      return;
    }
    int w = 0, h = 0;
    std::vector<uint8_t> golden;
    ASSERT_TRUE(engine::ReadPng(file, w, h, golden)) << file;
    ASSERT_EQ(w, px.width);
    ASSERT_EQ(h, px.height);
    int off = 0;
    for (size_t i = 0; i < golden.size(); i += 4)
      for (int c = 0; c < 3; ++c)
        if (std::abs(int(golden[i + c]) - int(px.rgba[i + c])) > 12) {
          ++off;
          break;
        }
    if (off > w * h / 200) {
      engine::WritePng(std::string(::testing::TempDir()) + name + ".actual.png", px.width, px.height, px.rgba);
      ADD_FAILURE() << name << ": " << off << " pixels differ from " << file;
    }
  }

  static inline std::unique_ptr<engine::Display> display_;
};

}  // namespace ui_test
