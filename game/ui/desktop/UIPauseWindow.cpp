/*
 * Freezes game time from OnEnter until the window goes, then restores the earlier scale. Open
 * checks that the run can pause and pushes the window; resuming pops it, and the pop calls OnExit,
 * which thaws. The frozen flag makes the restore happen once, whichever way the window ends.
 */
#include "game/ui/desktop/UIPauseWindow.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "game/core/flow/GameManager.h"
#include "game/player/PlayerProvider.h"
#include "game/ui/UIManager.h"
#include "game/ui/play/Templates.h"
#include "game/ui/play/UIMainWindow.h"

CROSSWAY_REGISTER_COMPONENT(UIPauseWindow);

namespace {

UIWindow* TopWindow() {
  UIManager* ui = UIManager::Peek();
  if (!ui) return nullptr;
  const auto& stack = ui->topWindows();
  for (auto it = stack.rbegin(); it != stack.rend(); ++it)
    if (*it) return it->get();
  return nullptr;
}

}  // namespace

bool UIPauseWindow::CanPause() {
  GameManager* game = GameManager::Peek();
  if (!game || !game->IsPlayingGame()) return false;
  PlayerProvider* player = game->Player();
  // A missing player does not block pausing; one in any state but Operational does.
  if (player && player->MyState() != Korvane::ActorState::State::Operational) return false;
  // Over another window (a continue offer, a hint) the game already waits.
  return dynamic_cast<UIMainWindow*>(TopWindow()) != nullptr;
}

UIPauseWindow* UIPauseWindow::Open() {
  // CanPause wants the main window on top, so a second Open while paused returns null and cannot
  // stack another freeze.
  if (!CanPause() || !play_windows::TemplateExists(UI_PAUSE)) return nullptr;
  engine::GameObject* go = UIManager::Instance()->PushWindow(UI_PAUSE, true);
  return go ? go->GetComponent<UIPauseWindow>() : nullptr;
}

UIPauseWindow* UIPauseWindow::Current() { return dynamic_cast<UIPauseWindow*>(TopWindow()); }

void UIPauseWindow::OnEnter() {
  // Must be read before the scale is set to 0, or closing would restore 0 in place of the earlier
  // pace.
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

// Covers a window destroyed without being popped.
void UIPauseWindow::OnDestroy() { Thaw(); }

void UIPauseWindow::Thaw() {
  // After a slow motion of 0.5, OnExit restores 0.5; OnDestroy then stops here and leaves alone
  // any scale set in between.
  if (!frozen_) return;
  frozen_ = false;
  engine::Time::setTimeScale(keptTimeScale_);
}

void UIPauseWindow::Reflect(engine::FieldVisitor& v) { v.Field("resumeBtn", resumeBtn); }
