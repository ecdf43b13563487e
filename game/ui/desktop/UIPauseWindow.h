#pragma once
// The run held still: game time stands while the window is open, and resumes at the pace it had
// (a tutorial's freeze or a slow motion included) when the window closes.

#include "engine/ui/Selectable.h"
#include "game/ui/UIWindow.h"

class UIPauseWindow : public engine::Script<UIPauseWindow, UIWindow> {
 public:
  engine::Ref<engine::ui::Button> resumeBtn;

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
