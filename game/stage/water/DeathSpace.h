#pragma once
// The bottom of a fall: a car that drops into it ends the run at once.

#include "engine/scene/Script.h"

namespace engine {
class Collider;
}

class DeathSpace : public engine::Script<DeathSpace> {
 public:
  static constexpr float SHAKE_SIZE = 1.0f;
  static constexpr float SHAKE_TIME = 0.2f;

  void OnTriggerEnter(engine::Collider* other) override;
};
