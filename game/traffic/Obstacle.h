#pragma once
// Every traffic vehicle: a pooled map object with a rigid body that drives straight along its own
// forward direction (or along a waypoint curve) for a fixed distance and then returns to its pool.
// Touching the player or another vehicle crashes it.

#include <functional>
#include <vector>

#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Object.h"
#include "game/player/WayPointMover.h"
#include "game/stage/BaseFloor.h"
#include "game/stage/FloorGimmick.h"
#include "game/stage/MapModel.h"
#include "game/stage/MapObject.h"

class Obstacle : public engine::Script<Obstacle, Korvane::MapObject>, public FloorVehicle {
 public:
  static constexpr const char* OBSTACLE_LAYER = "Obstacle";
  static constexpr const char* CRASHED_LAYER = "CrashedObstacle";

  void Awake() override;
  void OnActivate() override;
  void OnDeactivate() override;
  void FixedUpdate() override;
  void OnCollisionEnter(const engine::Collision& collision) override;

  /// Prepares a freshly spawned vehicle: it drives `distance` at `speed` × `speedRate` and lies
  /// on the floor's slope.
  void Init(BaseFloor* floor, float distance, float speedRate) override;
  void Crash(engine::Transform* opp);

  virtual void Stop(engine::Transform* oppTrans);
  virtual void OnCrashToPlayer(engine::Transform* playerTrans);
  virtual void Roll(engine::Transform* playerTrans);
  virtual void OnCrashBarrier(const engine::Vector3& centerPos);
  void Lanch() override;

  /// The follower that leads the vehicle while it is not driving straight.
  WayPointMover& GetWayPointMover() { return wayPointMover; }

  bool IsCrash() const { return isCrash; }
  bool IsKinematic() const { return isKinematic; }
  void setIsKinematic(bool v) { isKinematic = v; }
  bool CanMove() const { return canMove; }
  int Speed() const { return speed; }
  float CurrentSpeed() const { return currentSpeed; }
  float MovingDistance() const { return movingDistance; }
  float MaxDistance() const { return maxDistance; }
  BaseFloor* MyFloor() const { return myFloor.get(); }
  /// The spawning floor's number in the whole chain; -1 without a floor.
  int MyTotalFloorId() const { return myFloor ? myFloor->TotalFloorId() : -1; }
  Korvane::MapModel* MyMapModel() const { return mapModel.get(); }
  engine::Rigidbody* Body() const { return rb.get(); }

  void Reflect(engine::FieldVisitor& v) override;

 protected:
  /// Hides the model, bursts the explosion, returns to the pool a second later.
  engine::Routine Explode();
  /// Bursts the wreck once it lies still on the player's road.
  engine::Routine ClearWreck();
  void SetModelLayer(const char* layerName);
  void StraightMove(float dt);
  void WayPointMove(float dt);

  int speed = 5;
  float currentSpeed = 0.0f;
  engine::Ref<engine::Rigidbody> rb;
  float movingDistance = 0.0f;
  float maxDistance = 0.0f;
  engine::Ref<BaseFloor> myFloor;
  bool canMove = false;
  engine::Ref<engine::ParticleSystem> explosionEffect;
  engine::Ref<Korvane::MapModel> mapModel;
  bool isKinematic = true;
  WayPointMover wayPointMover;
  bool isCrash = false;
  /// Launched or blown away in this life: it scores and explodes once.
  bool isThrown = false;
  std::vector<engine::Collider*> roadBuffer;
  /// The template's constraints, back on each activation after a roll freed them.
  int initConstraints = 0;
};
