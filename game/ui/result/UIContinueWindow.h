#pragma once
// Offered after a crash: how far the run got, the score, and two ways on. Reviving is paid with a
// rewarded video and resumes the run where it stopped; restarting plays the level again.

#include <functional>

#include "engine/tween/Tweens.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/ui/UIWindow.h"

class UIContinueWindow : public engine::Script<UIContinueWindow, UIWindow> {
 public:
  /// Whether a rewarded share may be offered now, and marking one done; installed by the sharing
  /// layer with the level-clear window's share starter. Without them the share button stays hidden.
  static inline std::function<bool()> canUseShare;
  static inline std::function<void()> updateShareTimestamp;

  engine::Ref<engine::ui::Slider> progressSlider;
  engine::Ref<engine::ui::Text> progressTxt;
  engine::Ref<engine::ui::Text> curLevelTxt;
  engine::Ref<engine::ui::Text> nextLevelTxt;
  engine::Ref<engine::ui::Text> scoreTxt;
  engine::Ref<engine::ui::Text> levelTxt;
  engine::Ref<engine::ui::Text> tipTxt;
  engine::Ref<engine::ui::Button> reviveBtn;
  engine::Ref<engine::ui::Button> restartBtn;
  /// Share to revive, once the rewarded-share cool-down allows it.
  engine::Ref<engine::ui::Button> shareBtn;
  engine::Ref<engine::Transform> lightTrans;

  /// Fills the texts at once, so that the frame the window is pushed in never shows its template's.
  void OnEnter() override;
  void Start() override;
  void OnDestroy() override;

  void OnReviveButtonClicked();
  void OnRestartButtonClicked();
  /// Back declines the continue.
  void OnBack() override { OnRestartButtonClicked(); }
  void OnShareButtonClicked();
  /// The video paid: the run goes on and the window closes.
  void CompleteRevive();

  void Reflect(engine::FieldVisitor& v) override;

 private:
  void FillTexts();
  engine::TweenRef lightTween_;
};
