#include "game/ui/UIWindow.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"

CROSSWAY_REGISTER_COMPONENT(UIWindow);

void UIWindow::DeclareHandlers(engine::Handlers<UIWindow>& h) {
  h.Add("OnEnter", &UIWindow::OnEnter);
  h.Add("OnExit", &UIWindow::OnExit);
  h.Add("OnShow", &UIWindow::OnShow);
  h.Add("OnHide", &UIWindow::OnHide);
}

engine::ui::RectTransform* UIWindow::rectTransform() const {
  auto* rt = GetComponent<engine::ui::RectTransform>();
  return rt ? rt : gameObject()->AddComponent<engine::ui::RectTransform>();
}

void UIWindow::OnExit() { engine::Object::Destroy(gameObject()); }

void UIWindow::OnShow() { rectTransform()->setAnchoredPosition({0.0f, 0.0f}); }

void UIWindow::OnHide() { rectTransform()->setAnchoredPosition({0.0f, kHiddenY}); }
