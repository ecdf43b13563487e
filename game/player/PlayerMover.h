#pragma once
// Moves the player's car: a speed that follows a curve toward full speed while the finger is held
// and toward standstill after it is lifted, steering along the floors or along a way-point path,
// the hand-over from floor to floor, distance score, the airborne phase and the crash knock-back.

#include "engine/core/AnimationCurve.h"
#include "engine/core/Math.h"
#include "engine/scene/Script.h"
#include "game/player/ActorBases.h"
#include "game/player/WayPointMover.h"

namespace engine {
class AudioSource;
class GameObject;
class Rigidbody;
}  // namespace engine
namespace Korvane {
class MapObject;
}
class BaseFloor;
class PlayerProvider;

class PlayerMover : public engine::Script<PlayerMover, Korvane::ActorMover> {
 public:
  struct MovementInfo {
    float duration = 1.0f;
    engine::AnimationCurve animeCurve;
  };

  void Awake() override;
  void FixedUpdate() override;

  void Prepare();
  void Init() override;
  void Reset();
  void UpdateOperationState(TouchInfo touchInfo, engine::Vector2 normalizedDistanceToDrag,
                            engine::Vector2 normalizedDistanceToPrevTapPos, float touchTime) override;
  void Activate();
  // The crash overload beside the map object's own.
  using Korvane::ActorMover::Deactivate;
  void Deactivate(Korvane::MapObject* opp, float speedRate);
  void Reactivate() override;
  void OnBlowUp();
  void OnGoal();
  void Jump();
  void Land();
  void SkipFloor(BaseFloor* targetFloor);
  /// Heading of a direction in degrees.
  static float GetAngleXZ(const engine::Vector3& vec);

  BaseFloor* CurrentFloor() const;
  void setCurrentFloor(BaseFloor* floor);
  float CurrentSpeed() const { return currentSpeed; }
  float CurrentSpeedRate() const;
  bool HasBraked() const { return hasBraked; }
  bool IsBraking() const { return isBraking; }
  bool IsMaxSpeed() const { return isMaxSpeed; }
  bool IsPushing() const;
  int BaseMaxSpeed() const { return baseMaxSpeed; }

  // Set with the car.
  int baseMaxSpeed = 12;
  MovementInfo pushInfo;
  MovementInfo stopInfo;
  int addScoreDistance = 2;
  float engineSoundRate = 1.0f;
  float engineSoundOffset = 1.0f;
  engine::Ref<engine::AudioSource> engineSound;

  /// Steering mode: along the current floor (true) or along the way-point path (false).
  bool IsKinematic = true;
  WayPointMover wayPointMover;

  void Reflect(engine::FieldVisitor& v) override;

 private:
  void ScoreAndHandOver();
  void ReachNextFloor();
  void ClampPitch();
  void UpdateSpeed(float interval);
  void UpdateCruise();
  void FloorGuidedMotion(float interval);
  void BrakingMotion(float interval);
  void PathMotion(float interval);
  void SetEngineSound(bool on);
  void PutOnFloor(BaseFloor* floor);
  engine::Routine AirRoutine();
  float FloorPitch() const;
  void SetPitch(float pitch);

  engine::Ref<PlayerProvider> provider;
  engine::Ref<engine::Rigidbody> rb;
  engine::Ref<BaseFloor> currentFloor;
  float currentSpeed = 0.0f;
  bool isMaxSpeed = false;
  int oldPositionZ = 0;
  bool isBraking = false;
  TouchInfo currentTouchInfo = TouchInfo::Began;
  float timer = 0.0f;
  float currentMaxSpeed = 0.0f;
  int addScoreValue = 1;
  engine::RoutineHandle airCor;
  bool hasBraked = false;
};
