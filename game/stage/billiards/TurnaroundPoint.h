#pragma once
// A steering trigger at either end of a lane: while the player is inside it, the car is turned
// from the direction it came in on toward the direction it leaves on, aiming at a point ahead.

#include "engine/core/Math.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Script.h"

class BaseFloor;

class TurnaroundPoint : public engine::Script<TurnaroundPoint> {
 public:
  void Awake() override;
  void OnTriggerEnter(engine::Collider* other) override;
  void OnTriggerExit(engine::Collider* other) override;

  void Activate(BaseFloor* floor, bool start);
  void SetEnter(const engine::Vector3& direct);
  void SetExit(const engine::Vector3& direct);
  /// The car's heading while it is inside.
  engine::Vector3 GetForward();

  bool IsPassed = false;
  /// The player is inside and being steered.
  bool ExitPlayer = false;

  bool IsStart() const { return isStart; }
  const engine::Vector3& ExitPoint() const { return exitPoint; }
  const engine::Vector3& StartPos() const { return startPos; }
  float Rate() const { return rate; }
  float RateSpeed() const { return rateSpeed; }

  void Reflect(engine::FieldVisitor& v) override;

 private:
  engine::Ref<engine::Collider> myColl;
  BaseFloor* myFloor = nullptr;
  engine::Ref<engine::Transform> playerTrans;
  engine::Vector3 startPos{0.0f};
  engine::Vector3 startDirect{0.0f, 0.0f, 1.0f};
  engine::Vector3 exitPoint{0.0f};
  engine::Vector3 exitDirect{0.0f, 0.0f, 1.0f};
  float maxDistance = 1.0f;
  bool isStart = true;
  float rate = 0.0f;
  float rateSpeed = 1.0f;
};
