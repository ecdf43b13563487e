/*
 * Builds one tip object from a template when the singleton wakes, then reuses it by switching it
 * on and off. Show schedules Close by name, so the name must match the one added in
 * DeclareHandlers.
 */
#include "game/ui/UITip.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/ui/UIManager.h"

CROSSWAY_REGISTER_COMPONENT(UITip);

void UITip::OnAwake() {
  SingletonMono::OnAwake();
  engine::GameObject* canvas = UIManager::FindOrCreateCanvas(kCanvasName, kCanvasDepth);
  const engine::GameObject* asset = engine::Assets::LoadTemplate("UI/UITip");
  // Without the template tip_ stays empty, and Show and Close leave the screen alone.
  if (!asset) return;
  engine::GameObject* go = engine::Object::Instantiate(asset, canvas->transform(), false);
  go->transform()->setLocalPosition({0.0f, 0.0f, 0.0f});
  go->transform()->setLocalScale({1.0f, 1.0f, 1.0f});
  go->transform()->setLocalRotation(engine::Quaternion(1.0f, 0.0f, 0.0f, 0.0f));
  tip_ = go;
  if (engine::Transform* t = go->transform()->Find("Panel/Tip")) text_ = t->GetComponent<engine::ui::Text>();
  if (!text_) engine::Log::Error("UI/UITip: no text at \"Panel/Tip\"");
  go->SetActive(false);
}

void UITip::Show(const std::string& tip) {
  if (!tip_) return;
  if (text_) text_->setText(tip);
  tip_->SetActive(true);
  // Drops the close still pending from an earlier Show: with calls at 0 and 1.5 seconds the tip
  // closes at 3.5, not at 2.
  CancelInvoke("Close");
  Invoke("Close", kIntervalTime);
}

void UITip::Close() {
  CancelInvoke("Close");
  if (tip_) tip_->SetActive(false);
}
