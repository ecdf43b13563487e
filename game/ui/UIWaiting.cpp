/*
 * Builds one spinner from a template when the singleton wakes, with an endless turn that stands
 * paused until needed. Show and Close switch the object and its tween together, so nothing turns
 * while hidden.
 */
#include "game/ui/UIWaiting.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/ui/UIManager.h"

CROSSWAY_REGISTER_COMPONENT(UIWaiting);

void UIWaiting::OnAwake() {
  SingletonMono::OnAwake();
  engine::GameObject* canvas = UIManager::FindOrCreateCanvas(kCanvasName, kCanvasDepth);
  const engine::GameObject* asset = engine::Assets::LoadTemplate("UI/UIWaiting");
  if (!asset) return;
  engine::GameObject* go = engine::Object::Instantiate(asset, canvas->transform(), false);
  go->transform()->setLocalPosition({0.0f, 0.0f, 0.0f});
  go->transform()->setLocalScale({1.0f, 1.0f, 1.0f});
  spinner_ = go;
  circle_ = go->transform()->Find("Circle");
  if (!circle_) {
    engine::Log::Error("UI/UIWaiting: no child \"Circle\"");
  } else {
    // Clockwise on screen: a negative turn about the view axis.
    tween_ = engine::Tweens::LocalRotate(circle_.get(), {0.0f, 0.0f, -360.0f}, kTurnSeconds,
                                         engine::RotateMode::FastBeyond360);
    // Each loop adds another -360 degrees to where the last one ended, and the linear ease keeps
    // the speed at 180 degrees a second across the seam. Auto-kill is off because Show and Close
    // reuse this one tween.
    tween_.SetRelative().SetEase(engine::Ease::Linear).SetLoops(-1, engine::LoopType::Incremental).SetAutoKill(false);
    tween_.Pause();
  }
  go->SetActive(false);
}

void UIWaiting::Show() {
  if (!spinner_) return;
  tween_.Play();
  spinner_->SetActive(true);
  // Last among its siblings, the spinner draws over whatever else shares its canvas.
  spinner_->transform()->SetAsLastSibling();
}

void UIWaiting::Close() {
  tween_.Pause();
  if (spinner_) spinner_->SetActive(false);
}
