#pragma once
// The player's car: owns its parts, takes the game controller's calls to prepare, start, continue
// and finish a run, turns contacts and hazards into a crash, watches for the car leaving the
// ground, and announces all of it through its events.

#include <functional>

#include "engine/core/Event.h"
#include "engine/scene/Script.h"
#include "game/player/ActorBases.h"
#include "game/player/PlayerState.h"
#include "game/stage/FloorPlayer.h"

namespace Korvane {
class MapObject;
}
class BaseFloor;
class CarSkin;
class PlayerEffect;
class PlayerModel;
class PlayerMover;
class PlayerTail;
class PlayerCollider;
class PlayerOperationObserver;

// Inside the class the road's PlayerState() hides the component's name; clang does not look past it.
using PlayerStateComponent = PlayerState;

class PlayerProvider : public engine::Script<PlayerProvider, Korvane::ActorProvider>, public FloorPlayer {
 public:
  // The obstacle hit (none for walls, water and frame-outs) and the speed rate at the crash.
  engine::Event<Korvane::MapObject*, float> onDeactivateAction;
  engine::Event<> onActivateAction;
  engine::Event<> onReactivateAction;
  engine::Event<> onGoalAction;
  engine::Event<> onJumpAction;
  engine::Event<> onLandAction;
  engine::Event<> onPowerUpAction;
  engine::Event<> onBecomeNormalAction;
  engine::Event<float> onBrakeAction;
  engine::Event<bool> onEndBrakeAction;
  engine::Event<> onCrashedWallAction;
  engine::Event<> onCrashedObstacleAction;
  engine::Event<> onSubmergedAction;
  engine::Event<> onBlowUpAction;

  PlayerProvider() = default;
  // Events and routines belong to one car; a copy starts without them.
  PlayerProvider(const PlayerProvider& other);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

  // The game controller's calls, in the order of a level.
  void Prepare();
  void Init() override;
  void Activate() override;
  void Reactivate() override;
  void OnGoal();

  // From the car's parts and the hazards.
  void UpdateOperationState(TouchInfo touchInfo, engine::Vector2 normalizedDistanceToDrag,
                            engine::Vector2 normalizedDistanceToPrevTapPos, float touchTime) override;
  void OnCollideEnter(engine::GameObject* coll) override;
  void OnCollide(Korvane::MapObject* opp);
  void Deactivate() override;
  void Deactivate(Korvane::MapObject* opp);
  void OnCrashedWall();
  void OnSubmerged() override;
  void OnFrameOut();
  void OnBrake(float speedRate);
  void OnEndBrake(bool isMove);
  void PowerUp();
  void BecomeNormal();
  bool IsPlayerInReactiveState() const;
  void DoAfterAction(float duration, std::function<void()> onAction);
  void RunCoinMagnet();
  void StopCoinMagnet();
  void ChangedCar();

  Korvane::ActorState::State MyState() const;
  PlayerStateComponent::Mode MyMode() const;
  engine::Vector3 MyWorldPos() const;
  float CurrentSpeedRate() const;
  BaseFloor* CurrentFloor() const override;
  bool HasBraked() const;
  bool IsAir() const { return isAir; }

  PlayerStateComponent* State() const { return playerState.get(); }
  PlayerModel* Model() const;
  /// The skin part of the current car model; none before a model is built.
  CarSkin* MyCarSkin() const;
  PlayerMover* Mover() const;
  PlayerCollider* Collider() const;

  // The road's view of the car.
  engine::Event<>& OnActivateAction() override { return onActivateAction; }
  engine::Event<>& OnReactivateAction() override { return onReactivateAction; }
  engine::Event<>& OnDeactivateAction() override { return deactivateNotice; }
  int PlayerState() const override { return static_cast<int>(MyState()); }
  void SkipFloor(BaseFloor* targetFloor) override;
  void FollowPath(const std::vector<engine::Vector3>* wayPoints) override;
  bool IsReactive() const override { return IsPlayerInReactiveState(); }

  static void DeclareHandlers(engine::Handlers<PlayerProvider>& h);

 private:
  void ProbeGround();
  bool IsGrounded() const;
  engine::Routine JumpRoutine();
  engine::Routine AfterActionRoutine(float duration, std::function<void()> onAction);
  void FindParts();

  engine::Ref<PlayerStateComponent> playerState;
  // The road's plain view of a crash, raised right after onDeactivateAction.
  engine::Event<> deactivateNotice;
  engine::Ref<PlayerModel> playerModel;
  engine::Ref<PlayerMover> playerMover;
  engine::Ref<PlayerCollider> playerCollider;
  engine::Ref<PlayerEffect> playerEffect;
  engine::Ref<PlayerTail> playerTail;
  bool prevState = false;
  bool prevIsAir = false;
  bool isAir = false;
  engine::RoutineHandle jumpCor;
  engine::RoutineHandle afterActionCor;
};
