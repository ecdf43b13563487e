#pragma once
// The pause button of the in-play display, for a mouse or a finger (the keys are P and Escape):
// its button shows once the run starts and opens the pause window.

#include "engine/scene/Script.h"
#include "engine/ui/Selectable.h"

class PauseButton : public engine::Script<PauseButton> {
 public:
  engine::Ref<engine::ui::Button> button;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnStartGame();
  void OnClick();

  static void DeclareHandlers(engine::Handlers<PauseButton>& h);
  void Reflect(engine::FieldVisitor& v) override;
};
