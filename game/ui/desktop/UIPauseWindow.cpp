#include "game/ui/desktop/UIPauseWindow.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Time.h"
#include "game/ui/UIManager.h"

CROSSWAY_REGISTER_COMPONENT(UIPauseWindow);

void UIPauseWindow::OnEnter() {
  keptTimeScale_ = engine::Time::timeScale();
  frozen_ = true;
  engine::Time::setTimeScale(0.0f);
}

void UIPauseWindow::Start() {
  if (resumeBtn) resumeBtn->onClick.Add(this, &UIPauseWindow::OnResumeButtonClicked);
}

void UIPauseWindow::Update() {
  // A fade under way runs on unscaled time and would set its own pace again.
  if (frozen_) engine::Time::setTimeScale(0.0f);
}

void UIPauseWindow::OnResumeButtonClicked() { UIManager::Instance()->PopWindow(true); }

void UIPauseWindow::OnExit() {
  Thaw();
  UIWindow::OnExit();
}

void UIPauseWindow::OnDestroy() { Thaw(); }

void UIPauseWindow::Thaw() {
  if (!frozen_) return;
  frozen_ = false;
  engine::Time::setTimeScale(keptTimeScale_);
}

void UIPauseWindow::Reflect(engine::FieldVisitor& v) { v.Field("resumeBtn", resumeBtn); }
