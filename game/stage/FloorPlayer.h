#pragma once
// What the road needs of the player: when it starts, restarts and stops, its state and the floor
// it is on. The player's provider implements it on the object named "Player".

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"

class BaseFloor;

class FloorPlayer {
 public:
  /// The player's states as the road reads them.
  enum State { Ignore = 0, Operational = 1, Goal = 2 };

  virtual ~FloorPlayer() = default;
  virtual engine::Event<>& OnActivateAction() = 0;
  virtual engine::Event<>& OnReactivateAction() = 0;
  virtual engine::Event<>& OnDeactivateAction() = 0;
  virtual int PlayerState() const = 0;
  virtual BaseFloor* CurrentFloor() const = 0;
  /// Lanes and circles steer the car themselves: they take it over from the floor it is on.
  virtual void SkipFloor(BaseFloor* /*targetFloor*/) {}
  /// Drives the car along these points (true) or back along the floors (false).
  virtual void FollowPath(const std::vector<engine::Vector3>* /*wayPoints*/) {}
  /// Just continued after a crash: the car is shielded and may drive through anything.
  virtual bool IsReactive() const { return false; }
  /// Fell into water: out of action, and the run ends shortly.
  virtual void OnSubmerged() {}

  /// The implementation on the scene object named "Player"; none without one.
  static FloorPlayer* Find();
};
