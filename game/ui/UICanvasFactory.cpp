// Utility::CreateUICanvas lives with the window manager so that the core library does not
// depend on the UI toolkit.

#include "engine/core/LayerMask.h"
#include "engine/render/Camera.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "game/core/Utility.h"

// Builds a canvas object with its own camera as a child and returns the canvas root. Moving or
// reparenting the root therefore takes the camera along.
engine::GameObject* Utility::CreateUICanvas(float cameraDepth) {
  using namespace engine;
  const int uiLayer = LayerMask::NameToLayer("UI");
  GameObject* root = GameObject::Create("UICanvas");
  root->setLayer(uiLayer);
  root->transform()->setLocalPosition({0.0f, 0.0f, 0.0f});
  root->transform()->setLocalRotation(Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
  root->transform()->setLocalScale({1.0f, 1.0f, 1.0f});
  root->AddComponent<ui::RectTransform>();
  auto* canvas = root->AddComponent<ui::Canvas>();
  canvas->renderMode = ui::RenderMode::ScreenSpaceCamera;
  auto* scaler = root->AddComponent<ui::CanvasScaler>();
  scaler->uiScaleMode = ui::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  scaler->referenceResolution = {1080.0f, 1920.0f};
  scaler->matchWidthOrHeight = 0.0f;
  scaler->referencePixelsPerUnit = 100.0f;
  root->AddComponent<ui::GraphicRaycaster>();

  // The search keeps a second canvas from adding another event system. The one created here
  // becomes a child of this canvas, so it shares that canvas's lifetime.
  if (!World::current().FindObjectOfType<ui::EventSystem>(true)) {
    GameObject* es = GameObject::Create("EventSystem");
    es->transform()->SetParent(root->transform(), false);
    es->AddComponent<ui::EventSystem>();
    es->AddComponent<ui::StandaloneInputModule>();
  }

  GameObject* camObject = GameObject::Create("UICamera");
  camObject->setLayer(uiLayer);
  camObject->transform()->SetParent(root->transform(), false);
  camObject->transform()->setLocalPosition({0.0f, 0.0f, -100.0f});
  auto* cam = camObject->AddComponent<Camera>();
  // Clearing only depth keeps the picture drawn by earlier cameras visible behind the UI.
  cam->setClearFlags(CameraClearFlags::Depth);
  cam->setNearClipPlane(0.3f);
  // The planes lie 0.3 and 3 units from the camera, which leaves a visible slab 2.7 units deep.
  cam->setFarClipPlane(3.0f);
  // The mask holds the UI layer alone, so objects placed on other layers do not appear through
  // this camera.
  cam->setCullingMask(LayerMask::Bit(uiLayer));
  cam->setOrthographic(true);
  cam->setOrthographicSize(5.0f);
  // Depth sets the order among cameras: UIManager passes 1 for its master canvas and 2 for its top
  // canvas, so the latter draws over the former.
  cam->setDepth(cameraDepth);
  canvas->worldCamera = cam;
  return root;
}
