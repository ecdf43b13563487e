#pragma once
// The GAME tab: before a run the level, the scores and the press area that starts it; during the
// run the heads-up display of progress and scores, with the prop, record and leaderboard buttons.

#include <functional>

#include "engine/scene/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "game/ui/UIWindow.h"
#include "game/ui/uGUIParts.h"

class UIGameWindow : public engine::Script<UIGameWindow, UIWindow> {
 public:
  static constexpr const char* UI_PROP = "UI/UIProp";
  static constexpr const char* UI_RECORD = "UI/UIRecord";
  static constexpr const char* UI_GUIDE = "UI/UIGuide";
  static constexpr const char* GUIDE_SPRITE = "UI/Play/Sprites/guide_main";
  static constexpr int AUTO_PROP_PANEL_LEVEL = 6;

  /// Set by the prop window's "do not show before runs" toggle; lasts for the process.
  static inline bool AUTO_APPEAR_PROP_PANEL = false;
  /// Opens the game service's leaderboard; the rank button is hidden while nobody serves it.
  static inline std::function<void()> showLeaderboard;

  engine::Ref<engine::ui::Button> propBtn;
  engine::Ref<engine::ui::Button> achievementBtn;
  engine::Ref<engine::ui::Button> rankBtn;
  engine::Ref<engine::ui::Image> progressGraphic;
  engine::Ref<engine::ui::Text> progressTxt;
  engine::Ref<engine::ui::Text> levelTxt;
  engine::Ref<engine::ui::Text> maxScoreTxt;
  /// The stage progress as a percentage beside the bar.
  engine::Ref<engine::ui::Text> progressRateTxt;
  float targetProgressRate = 0.0f;
  /// Woken when the run starts: the gauge that powers the car up and the press-and-lift hint.
  engine::Ref<Korvane::uGUIParts> holdGauge;
  engine::Ref<Korvane::uGUIParts> operationViewer;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  void OnEnter() override;
  void OnExit() override;

  void OnStartGame();
  void OnGameFailThreeTimes();
  void OnPropButtonClicked();
  void OnAchievementButtonClicked();
  void OnRankButtonClicked();
  void UpdateProgress();
  /// Points at the prop button through the guide window.
  void ShowPropButtonGuide();

  static void DeclareHandlers(engine::Handlers<UIGameWindow>& h);
  void Reflect(engine::FieldVisitor& v) override;

 private:
  void StopListening();
  engine::Routine GuideOnceLaidOut();
  bool listening_ = false;
  // What the texts show now; -1 until the timer first writes them.
  int shownScore_ = -1;
  int shownBest_ = -1;
  int shownPercent_ = -1;
  std::string formatted_;  // kept, so a changed number is formatted without allocating
};
