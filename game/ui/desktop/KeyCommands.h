#pragma once
// The keys of a desktop besides the finger: Escape (or Android's back) closes the top window,
// else the open tab, else pauses the run, and on the title asks whether to quit; P pauses and
// resumes the run; M switches sound and music off and on together.

#include "engine/scene/World.h"

class KeyCommands : public engine::WorldSystem {
 public:
  static constexpr const char* UI_MESSAGE_BOX = "UI/UIMessageBox";

  explicit KeyCommands(engine::World& world);
  void LateUpdate() override;

  void Back();
  void TogglePause();
  void ToggleMute();

  /// The player confirmed quitting from the title; the runner closes the game.
  bool quitRequested() const { return quitRequested_; }

 private:
  bool quitRequested_ = false;
};
