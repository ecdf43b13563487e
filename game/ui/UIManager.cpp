/*
 * Keeps two stacks of windows, one per canvas, and tells windows about changes by invoking methods
 * by name. PushWindow creates a window from a template and puts it on top; PopWindow removes the
 * top one and shows the one beneath. The stacks hold references that can become empty when a
 * window is destroyed elsewhere, so both operations purge those first.
 */
#include "game/ui/UIManager.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/core/Utility.h"
#include "game/ui/WindowLog.h"

CROSSWAY_REGISTER_COMPONENT(UIManager);

engine::GameObject* UIManager::FindOrCreateCanvas(const std::string& name, float cameraDepth) {
  // An existing object of this name is reused as it is, and cameraDepth then has no effect.
  if (engine::GameObject* found = engine::GameObject::Find(name)) return found;
  engine::GameObject* canvas = Utility::CreateUICanvas(cameraDepth);
  canvas->setName(name);
  return canvas;
}

void UIManager::OnAwake() {
  SingletonMono::OnAwake();
  m_Windows.clear();
  m_TopWindows.clear();
  EnsureCanvases();
}

void UIManager::EnsureCanvases() {
  if (!m_MasterCanvas) m_MasterCanvas = FindOrCreateCanvas(kMasterCanvasName, 1.0f);
  if (!m_TopCanvas) m_TopCanvas = FindOrCreateCanvas(kTopCanvasName, 2.0f);
}

engine::GameObject* UIManager::PushWindow(const std::string& path, bool inTop, bool hidePrev) {
  // Repeated here because a canvas may have been destroyed since OnAwake; a lost one is found or
  // built again.
  EnsureCanvases();
  auto& stack = inTop ? m_TopWindows : m_Windows;
  engine::GameObject* canvas = inTop ? m_TopCanvas.get() : m_MasterCanvas.get();
  std::erase_if(stack, [](const engine::Ref<UIWindow>& w) { return !w; });
  if (!stack.empty() && hidePrev) Utility::InvokeMethod(stack.back().get(), "OnHide");

  const engine::GameObject* asset = engine::Assets::LoadTemplate(path);
  if (!asset) {
    engine::Log::Error("UIManager: no window template \"" + path + "\"");
    return nullptr;
  }
  engine::GameObject* go = engine::Object::Instantiate(asset, canvas->transform(), false);
  WindowLog::Opened(path);
  // A template without a UIWindow gets a plain one, so the stack can track it.
  auto* window = go->GetComponent<UIWindow>();
  if (!window) window = go->AddComponent<UIWindow>();
  go->transform()->setLocalPosition({0.0f, 0.0f, 0.0f});
  go->transform()->setLocalScale({1.0f, 1.0f, 1.0f});
  go->transform()->setLocalRotation(engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));

  // OnEnter comes once, at creation; OnShow follows here and again when the window above is
  // popped.
  Utility::InvokeMethod(window, "OnEnter");
  Utility::InvokeMethod(window, "OnShow");
  stack.push_back(window);
  return go;
}

void UIManager::PopWindow(bool inTop) {
  auto& stack = inTop ? m_TopWindows : m_Windows;
  std::erase_if(stack, [](const engine::Ref<UIWindow>& w) { return !w; });
  if (stack.empty()) return;
  engine::Ref<UIWindow> top = stack.back();
  // Removed before OnExit runs, so a handler that pushes or pops works on the remaining stack. The
  // object itself is not destroyed here.
  stack.pop_back();
  Utility::InvokeMethod(top.get(), "OnExit");
  if (!stack.empty()) Utility::InvokeMethod(stack.back().get(), "OnShow");
}
