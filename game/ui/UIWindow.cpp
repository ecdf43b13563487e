/*
 * Supplies the default behaviour of a window: shown at the anchor, hidden by moving it far away,
 * destroyed on exit. The hooks are registered by name for the manager to call, while OnBack asks
 * the manager for a pop, which leads back to OnExit.
 */
#include "game/ui/UIWindow.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/UIManager.h"

CROSSWAY_REGISTER_COMPONENT(UIWindow);

void UIWindow::DeclareHandlers(engine::Handlers<UIWindow>& h) {
  h.Add("OnEnter", &UIWindow::OnEnter);
  h.Add("OnExit", &UIWindow::OnExit);
  h.Add("OnShow", &UIWindow::OnShow);
  h.Add("OnHide", &UIWindow::OnHide);
  h.Add("OnBack", &UIWindow::OnBack);
}

engine::ui::RectTransform* UIWindow::rectTransform() const {
  auto* rt = GetComponent<engine::ui::RectTransform>();
  // Adds the component on first need, so the result is never null for the callers here.
  return rt ? rt : gameObject()->AddComponent<engine::ui::RectTransform>();
}

void UIWindow::OnExit() { engine::Object::Destroy(gameObject()); }

void UIWindow::OnShow() { rectTransform()->setAnchoredPosition({0.0f, 0.0f}); }

void UIWindow::OnHide() { rectTransform()->setAnchoredPosition({0.0f, kHiddenY}); }

void UIWindow::OnBack() {
  UIManager* ui = UIManager::Peek();
  if (!ui) return;
  // Only the window on top of its stack may close: popping takes whatever is on top.
  for (bool top : {true, false}) {
    const auto& stack = top ? ui->topWindows() : ui->windows();
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
      // Skips windows already destroyed; the first live one from the top decides, and a window
      // further down does nothing.
      if (!*it) continue;
      if (it->get() == this) ui->PopWindow(top);
      break;
    }
  }
}
