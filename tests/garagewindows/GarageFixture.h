/*
 * Extends the result tests' scene with a garage corner assembled in code, and gives tests short
 * ways to open the garage, reach its pages and answer its confirmations. A test calls
 * StartGarageScene first and OpenGarage after it. The garage sits on the main stack and
 * confirmations on the top one, so closing one leaves the other alone.
 */
#pragma once
// Garage tests: the result windows' scene (game controller, store, adverts loaded) with the
// garage's 3D corner built as the main scene has it, and the garage window opened as its tab.

#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "game/economy/AchievementManager.h"
#include "game/economy/CarManager.h"
#include "game/economy/ResManager.h"
#include "game/presentation/camera/OrbitController.h"
#include "game/ui/UIMessageBox.h"
#include "game/ui/garage/UIGarageStage.h"
#include "game/ui/garage/UIGarageWindow.h"
#include "tests/resultwindows/ResultFixture.h"

namespace garage_test {

class GarageTest : public result_test::ResultTest {
 protected:
  void StartGarageScene(LocaleCode locale = LocaleCode::en_US) {
    StartScene(1, locale);
    engine::GameObject* root = engine::GameObject::Create(UIGarageStage::kName);
    root->transform()->setPosition({5000.0f, 0.0f, 0.0f});
    engine::GameObject* models = engine::GameObject::Create("Models");
    // false keeps the local placement, so the models move to the root at x 5000 instead of staying
    // at the origin.
    models->transform()->SetParent(root->transform(), false);
    engine::GameObject* cam = engine::GameObject::Create("GarageCamera");
    cam->transform()->SetParent(root->transform(), false);
    auto* camera = cam->AddComponent<engine::Camera>();
    // Only bit 11 is set, so this camera draws that one layer.
    camera->setCullingMask(1u << 11);
    auto* orbit = cam->AddComponent<OrbitController>();
    orbit->target = models->transform();
    auto* stage = root->AddComponent<UIGarageStage>();
    stage->targetCamera = camera;
    stage->orbit = orbit;
    stage->container = models->transform();
    // The component was added before its fields were filled, so Awake is called by hand now that
    // they are.
    stage->Awake();
  }

  UIGarageWindow* OpenGarage() {
    engine::GameObject* go = UIManager::Instance()->PushWindow("UI/UIGarage", false, false);
    if (!go) return nullptr;
    Frames(1);
    return go->GetComponent<UIGarageWindow>();
  }
  void CloseGarage() {
    UIManager::Instance()->PopWindow(false);
    Frames(1);
  }

  static CarManager* Cars() { return CarManager::Instance(); }
  static ResManager* Wallet() { return ResManager::Instance(); }
  // Null when the top stack is empty and also when its last window is not a message box.
  static UIMessageBox* TopBox() {
    const auto& top = UIManager::Instance()->topWindows();
    return top.empty() ? nullptr : top.back()->GetComponent<UIMessageBox>();
  }
  /// Answers the open confirmation.
  void Answer(bool ok) {
    UIMessageBox* box = TopBox();
    // A failed ASSERT returns from this helper only; the test body carries on.
    ASSERT_NE(box, nullptr);
    (ok ? box->okBtn : box->cancelBtn)->Press();
    Frames(1);
  }
  static UIGarageCarPageCell* Page(UIGarageWindow* w, int index) {
    // There may be no cell at this index, so callers have to expect null.
    engine::GameObject* cell = w->pageView->CellAt(index);
    return cell ? cell->GetComponent<UIGarageCarPageCell>() : nullptr;
  }
};

}  // namespace garage_test
