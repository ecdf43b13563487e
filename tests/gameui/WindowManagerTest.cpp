/*
 * Checks the window manager's two stacks, main and top, and the canvases and cameras they live on.
 * Windows come from small templates in the test data, and HookWindow writes each hook call into a
 * shared log under the object's name at that moment. Tests push and pop, then compare the log for
 * order and the anchored position for visibility, since a hidden window is moved away and not
 * deactivated.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/core/Utility.h"
#include "game/ui/UIManager.h"
#include "tests/gameui/GameUiFixture.h"

using namespace engine;

// Logs each hook before passing it on, so the log shows the order in which the manager calls them.
// OnShow, OnHide and OnExit have to reach UIWindow for the window to behave like a plain one;
// OnEnter only records. The log is static and shared by all instances, which is why the fixture
// clears it.
class HookWindow : public Script<HookWindow, UIWindow> {
 public:
  static inline std::vector<std::string> log;
  void OnEnter() override { log.push_back(name() + ":enter"); }
  void OnShow() override {
    log.push_back(name() + ":show");
    UIWindow::OnShow();
  }
  void OnHide() override {
    log.push_back(name() + ":hide");
    UIWindow::OnHide();
  }
  void OnExit() override {
    log.push_back(name() + ":exit");
    UIWindow::OnExit();
  }
};
// Lets a template refer to the class by name.
CROSSWAY_REGISTER_COMPONENT(HookWindow);

namespace {

class WindowManagerTest : public gameui_test::GameUiTest {
 protected:
  WindowManagerTest() {
    // Runs after the base constructor and so overrides its choice of the real assets; the base
    // destructor puts them back.
    UseAssets(CROSSWAY_TEST_DATA);
    HookWindow::log.clear();
  }
  // The name is set after PushWindow returns, so enter and show are logged under the clone's name
  // and later hooks under the new one.
  GameObject* Push(const std::string& name, bool inTop, bool hidePrev) {
    GameObject* go = UIManager::Instance()->PushWindow("UI/HookWindow", inTop, hidePrev);
    go->setName(name);
    return go;
  }
  static Vector2 Anchored(GameObject* go) { return go->GetComponent<ui::RectTransform>()->anchoredPosition(); }
};

TEST_F(WindowManagerTest, TheManagerMakesItsTwoCanvasesOnce) {
  UIManager* ui = UIManager::Instance();
  ASSERT_NE(ui->masterCanvas(), nullptr);
  EXPECT_EQ(ui->masterCanvas()->name(), "UICanvas");
  EXPECT_EQ(ui->topCanvas()->name(), "UITopCanvas");
  EXPECT_EQ(ui->masterCanvas()->GetComponent<ui::Canvas>()->worldCamera->depth(), 1.0f);
  // The camera with the higher depth draws later, so top windows cover those of the main stack.
  EXPECT_EQ(ui->topCanvas()->GetComponent<ui::Canvas>()->worldCamera->depth(), 2.0f);
  EXPECT_EQ(world->FindObjectsOfType<ui::EventSystem>().size(), 1u);
  // An existing canvas is found by its name, and the depth of 9 asked for here does not lead to a
  // second one.
  EXPECT_EQ(UIManager::FindOrCreateCanvas("UITopCanvas", 9), ui->topCanvas());
}

TEST_F(WindowManagerTest, CreatedCanvasesAreScreenSpaceWithTheirOwnCamera) {
  GameObject* root = Utility::CreateUICanvas(3);
  EXPECT_EQ(root->name(), "UICanvas");
  EXPECT_EQ(root->layer(), LayerMask::NameToLayer("UI"));
  EXPECT_EQ(root->transform()->position(), Vector3(0.0f));
  auto* scaler = root->GetComponent<ui::CanvasScaler>();
  ASSERT_NE(scaler, nullptr);
  EXPECT_EQ(scaler->referenceResolution, Vector2(1080, 1920));
  // 0 matches the width alone: 1080 units span the screen whatever its height.
  EXPECT_EQ(scaler->matchWidthOrHeight, 0.0f);
  EXPECT_EQ(scaler->referencePixelsPerUnit, 100.0f);
  EXPECT_NE(root->GetComponent<ui::GraphicRaycaster>(), nullptr);
  Transform* camT = root->transform()->Find("UICamera");
  ASSERT_NE(camT, nullptr);
  auto* cam = camT->GetComponent<Camera>();
  EXPECT_EQ(camT->localPosition(), Vector3(0, 0, -100));
  EXPECT_EQ(camT->gameObject()->layer(), LayerMask::NameToLayer("UI"));
  // Clearing depth alone keeps the colours that earlier cameras drew, so the interface lies over
  // them.
  EXPECT_EQ(cam->clearFlags(), CameraClearFlags::Depth);
  EXPECT_TRUE(cam->orthographic());
  EXPECT_EQ(cam->orthographicSize(), 5.0f);
  EXPECT_EQ(cam->nearClipPlane(), 0.3f);
  EXPECT_EQ(cam->farClipPlane(), 3.0f);
  EXPECT_EQ(cam->cullingMask(), LayerMask::GetMask({"UI"}));
  EXPECT_EQ(cam->depth(), 3.0f);
  EXPECT_NE(root->transform()->Find("EventSystem"), nullptr);
  // A second canvas finds the scene's event system and makes none.
  GameObject* second = Utility::CreateUICanvas(4);
  EXPECT_EQ(second->transform()->Find("EventSystem"), nullptr);
}

TEST_F(WindowManagerTest, WindowsPushedWithoutHidingStayVisible) {
  GameObject* lower = Push("Lower", true, false);
  GameObject* upper = Push("Upper", true, false);
  EXPECT_EQ(lower->transform()->parent()->gameObject(), UIManager::Instance()->topCanvas());
  EXPECT_EQ(Anchored(lower), Vector2(0, 0));
  EXPECT_EQ(Anchored(upper), Vector2(0, 0));
  const std::string fresh = "HookWindow(Clone)";  // named by the test only after the push
  EXPECT_EQ(HookWindow::log,
            (std::vector<std::string>{fresh + ":enter", fresh + ":show", fresh + ":enter", fresh + ":show"}));

  lower->GetComponent<ui::RectTransform>()->setAnchoredPosition({5, 5});  // moved by its own animation
  HookWindow::log.clear();
  UIManager::Instance()->PopWindow(true);
  // Lower was never hidden, yet it gets a show when it is on top again, and that also brings its
  // moved position back to 0.
  EXPECT_EQ(HookWindow::log, (std::vector<std::string>{"Upper:exit", "Lower:show"}));
  EXPECT_EQ(Anchored(lower), Vector2(0, 0));
  // The window leaves the stack at once, but its object is looked for only after a frame.
  Frames(1);
  EXPECT_EQ(GameObject::Find("Upper"), nullptr);
  EXPECT_EQ(UIManager::Instance()->topWindows().size(), 1u);
}

TEST_F(WindowManagerTest, HidingThePreviousWindowMovesItOffScreenUntilItIsBackOnTop) {
  GameObject* lower = Push("Lower", false, false);
  Push("Upper", false, true);
  EXPECT_EQ(Anchored(lower), Vector2(0, UIWindow::kHiddenY));
  EXPECT_TRUE(lower->activeSelf());
  // Entries 0 and 1 are Lower's own enter and show, so the hide comes before Upper enters.
  EXPECT_EQ(HookWindow::log[2], "Lower:hide");
  // The other stack is a different stack.
  Push("Top", true, true);
  EXPECT_EQ(Anchored(lower), Vector2(0, UIWindow::kHiddenY));
  // Pops Upper from the main stack although Top was pushed later: the flag picks the stack, not
  // the order of pushes.
  UIManager::Instance()->PopWindow(false);
  EXPECT_EQ(Anchored(lower), Vector2(0, 0));
}

TEST_F(WindowManagerTest, EdgesOfTheStacksAreQuiet) {
  // Created before the pops, so that anything they log is caught.
  LogCapture capture;
  UIManager::Instance()->PopWindow(false);  // empty: nothing happens
  UIManager::Instance()->PopWindow(true);
  EXPECT_TRUE(capture.lines().empty());

  // A template without a window class gets a plain window; its hooks still work.
  GameObject* plain = UIManager::Instance()->PushWindow("UI/Plain", false, false);
  ASSERT_NE(plain, nullptr);
  EXPECT_NE(plain->GetComponent<UIWindow>(), nullptr);
  EXPECT_EQ(plain->name(), "Plain(Clone)");
  UIManager::Instance()->PopWindow(false);
  Frames(1);
  EXPECT_EQ(GameObject::Find("Plain(Clone)"), nullptr);

  EXPECT_EQ(UIManager::Instance()->PushWindow("UI/Missing", true, true), nullptr);
  // A failed push leaves no empty entry on the stack.
  EXPECT_TRUE(UIManager::Instance()->topWindows().empty());
}

}  // namespace
