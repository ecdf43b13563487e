#pragma once
// The run held still: game time stands while the window is open, and resumes at the pace it had
// (a tutorial's freeze or a slow motion included) when the window closes.

#include "engine/ui/Selectable.h"
#include "game/ui/UIWindow.h"

class UIPauseWindow : public engine::Script<UIPauseWindow, UIWindow> {
 public:
  static constexpr const char* UI_PAUSE = "UI/UIPause";

  engine::Ref<engine::ui::Button> resumeBtn;

  /// A run under way (between the start and a crash or the goal) with no window over the play.
  static bool CanPause();
  /// Opens the window when the run can pause; the window, or none.
  static UIPauseWindow* Open();
  /// The pause window on top, if it is open.
  static UIPauseWindow* Current();

  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void OnEnter() override;
  void OnExit() override;

  void OnResumeButtonClicked();

  void Reflect(engine::FieldVisitor& v) override;

 private:
  void Thaw();

  float keptTimeScale_ = 1.0f;
  bool frozen_ = false;
};
