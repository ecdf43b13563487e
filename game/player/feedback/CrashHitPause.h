#pragma once
// A short hit-pause when the car crashes into traffic: the game nearly stops and eases back to
// its pace over a few frames, so the hit and the camera's shake read as one blow.

#include "engine/scene/Script.h"

class PlayerProvider;

class CrashHitPause : public engine::Script<CrashHitPause> {
 public:
  /// The pace at the moment of the hit.
  static constexpr float kHitTimeScale = 0.05f;
  /// Real seconds back to the normal pace.
  static constexpr float kRecoverSeconds = 0.18f;

  void Start() override;
  void OnDestroy() override;

  void OnCrashed();

 private:
  engine::Ref<PlayerProvider> car;
};
