#pragma once
// The brake lights: every sprite below this object, lit together.

#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "engine/scene/Script.h"

namespace engine {
class SpriteRenderer;
}

class TailLight : public engine::Script<TailLight> {
 public:
  void Awake() override;
  /// Local position on the car.
  void UpdatePosition(const engine::Vector3& newPos);
  void UpdateState(bool isShow);
  /// Whether any of the lights is lit.
  bool IsShown() const;
  const std::vector<engine::Ref<engine::SpriteRenderer>>& Lights() const { return lights; }

 private:
  std::vector<engine::Ref<engine::SpriteRenderer>> lights;
};
