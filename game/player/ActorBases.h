#pragma once
// The framework's actor bases: an actor is a controller with state, mover, model and effect parts.
// Every operation is empty here; the player's car fills them in.

#include "engine/core/Math.h"
#include "engine/scene/Behaviour.h"
#include "game/player/input/TouchInfo.h"

namespace engine {
class GameObject;
}

namespace Korvane {

class ActorProvider : public engine::Behaviour {
 public:
  virtual void Init() {}
  virtual void OnCollideEnter(engine::GameObject* /*coll*/) {}
  virtual void Activate() {}
  virtual void Deactivate() {}
  virtual void Reactivate() {}
  virtual void UpdateOperationState(TouchInfo /*touchInfo*/, engine::Vector2 /*normalizedDistanceToDrag*/,
                                    engine::Vector2 /*normalizedDistanceToPrevTapPos*/, float /*touchTime*/) {}
};

class ActorState : public engine::Behaviour {
 public:
  enum class State { Ignore = 0, Operational = 1, Goal = 2 };

  virtual void Init() {}
  virtual void Activate() {}
  virtual void Deactivate() {}
  virtual void Reactivate() {}

  State MyState() const { return myState; }

 protected:
  State myState = State::Ignore;
};

class ActorMover : public engine::Behaviour {
 public:
  virtual void Init() {}
  virtual void Deactivate() {}
  virtual void Reactivate() {}
  virtual void UpdateOperationState(TouchInfo /*touchInfo*/, engine::Vector2 /*normalizedDistanceToDrag*/,
                                    engine::Vector2 /*normalizedDistanceToPrevTapPos*/, float /*touchTime*/) {}
};

class ActorModel : public engine::Behaviour {
 public:
  virtual void Init() {}
};

class ActorEffect : public engine::Behaviour {
 public:
  virtual void Init() {}
};

}  // namespace Korvane
