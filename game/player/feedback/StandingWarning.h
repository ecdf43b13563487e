#pragma once
// Warns a player whose car stands still while the camera creeps onto it: once the car has sunk
// into the lower part of the picture, a tip asks them to drive on, seconds before the camera
// leaves the car behind and ends the run. Moving again takes the warning away at once.

#include <string>

#include "engine/scene/Script.h"

class PlayerProvider;
namespace Korvane {
class TargetTrackingCamera;
}

class StandingWarning : public engine::Script<StandingWarning> {
 public:
  /// The car must have stood this long, so a brief stop at a street says nothing.
  static constexpr float kMinStandingSeconds = 1.0f;
  /// Below this height of the picture (from the bottom) the camera is a few seconds from
  /// leaving the car behind (the end comes at 0.1).
  static constexpr float kWarnViewportY = 0.2f;
  /// The tip closes itself after two seconds; it is put up again before that.
  static constexpr float kRefreshSeconds = 1.5f;

  void Update() override;

  bool IsShowing() const { return showing; }
  float StandingSeconds() const { return standingSeconds; }

 private:
  Korvane::TargetTrackingCamera* Camera() const;
  bool IsBeingLeftBehind(const Korvane::TargetTrackingCamera& cam) const;
  void Show();
  void Hide();

  std::string text;  // the scene's language; a language change reloads the scene
  float standingSeconds = 0.0f;
  float sinceShown = 0.0f;
  bool showing = false;
};
