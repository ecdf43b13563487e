/*
 * Fills the continue window with the run's level, score and progress, then routes the player's
 * choice. The texts are written on entry and again in Start, which also wires the buttons and
 * starts the light. Reviving goes through the rewarded video and reaches CompleteRevive only from
 * its reward callback; restarting acts at once. Both end by telling GameManager what to do and
 * popping the window.
 */
#include "game/ui/result/UIContinueWindow.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/scene/ComponentRegistry.h"
#include "game/core/flow/GameManager.h"
#include "game/localization/Localization.h"
#include "game/scoring/ScoreManager.h"
#include "game/services/AdManager.h"
#include "game/stage/LevelManager.h"
#include "game/stage/StageManager.h"
#include "game/ui/UIManager.h"
#include "game/ui/UITip.h"
#include "game/ui/feedback/CurrentProgressText.h"
#include "game/ui/feedback/ReviveGauge.h"
#include "game/ui/result/WindowLight.h"

CROSSWAY_REGISTER_COMPONENT(UIContinueWindow);

void UIContinueWindow::OnEnter() { FillTexts(); }

void UIContinueWindow::Start() {
  FillTexts();
  lightTween_ = result_windows::TurnLight(lightTrans.get());
  if (reviveBtn) reviveBtn->onClick.Add(this, &UIContinueWindow::OnReviveButtonClicked);
  if (restartBtn) restartBtn->onClick.Add(this, &UIContinueWindow::OnRestartButtonClicked);
  // The parts in the window show the same run from their side.
  for (auto* text : GetComponentsInChildren<CurrentProgressText>()) text->Activate();
  for (auto* gauge : GetComponentsInChildren<Korvane::ReviveGauge>()) gauge->InitFillAmount();
}

// Start keeps the tween's ref because the turn loops without end, so it has to be killed here with
// the window that owns it.
void UIContinueWindow::OnDestroy() { lightTween_.Kill(); }

void UIContinueWindow::FillTexts() {
  Localization* loc = Localization::Instance();
  const int shown = LevelManager::Instance()->ShownCurrentLevel();
  const int score = ScoreManager::Instance()->CurrentScore;
  const float progress = StageManager::Instance()->ProgressRate();
  if (levelTxt) levelTxt->setText(loc->GetString(Language::THE_LEVEL, {shown}));
  if (scoreTxt) scoreTxt->setText(loc->GetString(Language::GAME_LEVEL_SCORE, {score}));
  if (curLevelTxt) curLevelTxt->setText(std::to_string(shown));
  // The label after the current level stops at MAX_LEVEL + 1, however high the shown level is.
  if (nextLevelTxt) nextLevelTxt->setText(std::to_string(std::min(shown + 1, LevelManager::MAX_LEVEL + 1)));
  // Set without notifying, so writing the progress does not fire the slider's change listeners.
  if (progressSlider) progressSlider->SetValueWithoutNotify(progress);
  // Rounded up to a whole percent: a progress of 0.421 gives 42.1 and shows as 43, and any
  // progress above zero shows at least 1.
  if (progressTxt)
    progressTxt->setText(
        loc->GetString(Language::LEVEL_PROGRESS, {static_cast<int>(std::ceil(progress * 100.0f))}));
}

void UIContinueWindow::OnReviveButtonClicked() {
  // The video ends later, when this window may be gone, so the callback holds a Ref and tests it
  // before reviving.
  engine::Ref<UIContinueWindow> self(this);
  const bool shown = AdManager::Instance()->TryShowRewardedVideo(
      [self] {
        if (self) self->CompleteRevive();
      },
      [] { UITip::Instance()->Show(Localization::Instance()->GetString(Language::AD_SHOW_FAIL)); });
  // A false return means no video was started; the second callback above reports one that failed,
  // with a different tip.
  if (!shown) UITip::Instance()->Show(Localization::Instance()->GetString(Language::AD_ISNOT_READY));
}

void UIContinueWindow::CompleteRevive() {
  GameManager::Instance()->Continue();
  UIManager::Instance()->PopWindow(true);
}

void UIContinueWindow::OnRestartButtonClicked() {
  GameManager::Instance()->Retry();
  UIManager::Instance()->PopWindow(true);
}

void UIContinueWindow::Reflect(engine::FieldVisitor& v) {
  v.Field("progressSlider", progressSlider);
  v.Field("progressTxt", progressTxt);
  v.Field("curLevelTxt", curLevelTxt);
  v.Field("nextLevelTxt", nextLevelTxt);
  v.Field("scoreTxt", scoreTxt);
  v.Field("levelTxt", levelTxt);
  v.Field("tipTxt", tipTxt);
  v.Field("reviveBtn", reviveBtn);
  v.Field("restartBtn", restartBtn);
  v.Field("lightTrans", lightTrans);
}
