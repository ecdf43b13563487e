#pragma once
// The car's operating state (ignored, driven, past the goal), its mode (normal or powered up) and
// the grace period after a continue.

#include "engine/scene/Script.h"
#include "game/player/ActorBases.h"

namespace Korvane {
class MapObject;
}

class PlayerProvider;

class PlayerState : public engine::Script<PlayerState, Korvane::ActorState> {
 public:
  enum class Mode { Normal = 0, PowerUp = 1 };

  void Awake() override;
  void OnDisable() override;

  void Prepare();
  void Init() override;
  void Activate() override;
  // The crash overload beside the map object's own.
  using Korvane::ActorState::Deactivate;
  void Deactivate(Korvane::MapObject* opp, float speedRate);
  void Reactivate() override;
  void UpdateOperationState(TouchInfo touchInfo);
  void OnGoal();
  void PowerUp();
  void BecomeNormal();
  void DisableInvincible();

  Mode MyMode() const { return myMode; }
  bool IsInReactiveTime() const { return isInReactiveTime; }

  static void DeclareHandlers(engine::Handlers<PlayerState>& h);

 private:
  engine::Routine WaitForTouch();
  engine::Routine PowerUpVibration();

  engine::Ref<PlayerProvider> provider;
  Mode myMode = Mode::Normal;
  bool isInReactiveTime = false;
  engine::RoutineHandle waitTouchCor;
  engine::RoutineHandle vibrationCor;
};
