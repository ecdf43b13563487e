#pragma once
// Offered after a crash: how far the run got, the score, and two ways on. Reviving is paid with a
// rewarded video and resumes the run where it stopped; restarting plays the level again.

#include "engine/tween/Tweens.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/ui/UIWindow.h"

class UIContinueWindow : public engine::Script<UIContinueWindow, UIWindow> {
 public:
  engine::Ref<engine::ui::Slider> progressSlider;
  engine::Ref<engine::ui::Text> progressTxt;
  engine::Ref<engine::ui::Text> curLevelTxt;
  engine::Ref<engine::ui::Text> nextLevelTxt;
  engine::Ref<engine::ui::Text> scoreTxt;
  engine::Ref<engine::ui::Text> levelTxt;
  engine::Ref<engine::ui::Text> tipTxt;
  engine::Ref<engine::ui::Button> reviveBtn;
  engine::Ref<engine::ui::Button> restartBtn;
  engine::Ref<engine::Transform> lightTrans;

  /// Fills the texts at once, so that the frame the window is pushed in never shows its template's.
  void OnEnter() override;
  void Start() override;
  void OnDestroy() override;

  void OnReviveButtonClicked();
  void OnRestartButtonClicked();
  /// Back declines the continue.
  void OnBack() override { OnRestartButtonClicked(); }
  /// The video paid: the run goes on and the window closes.
  void CompleteRevive();

  void Reflect(engine::FieldVisitor& v) override;

 private:
  void FillTexts();
  engine::TweenRef lightTween_;
};
