#pragma once
// Puts the player's car into the scene where this object stands, as the scene wakes: before the
// managers after it, which look for the car by name.

#include "engine/scene/Script.h"

class PlayerStart : public engine::Script<PlayerStart> {
 public:
  void Awake() override;
};
