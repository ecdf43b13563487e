#pragma once
// A short hit-pause when the car crashes into traffic: the game nearly stops for a few frames
// and eases back to its pace, so the hit and the camera's shake read as one blow.

#include "engine/scene/Routine.h"
#include "engine/scene/Script.h"

class PlayerProvider;

class CrashHitPause : public engine::Script<CrashHitPause> {
 public:
  /// The pace at the moment of the hit.
  static constexpr float kHitTimeScale = 0.05f;
  /// Real seconds held at that pace, then real seconds back to the normal pace.
  static constexpr float kHoldSeconds = 0.07f;
  static constexpr float kRecoverSeconds = 0.15f;

  void Start() override;
  void OnDestroy() override;

  void OnCrashed();

 private:
  engine::Routine Pause();

  engine::Ref<PlayerProvider> car;
  engine::RoutineHandle pauseCor;
};
