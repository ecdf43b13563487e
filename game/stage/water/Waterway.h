#pragma once
// The river laid beside a floor: water across the whole strip that swallows the player's car,
// once, with a splash. Its water model (WaterModel) hands it the car; its ripples drift so the
// water reads as flowing.

#include <string>
#include <vector>

#include "engine/scene/Object.h"
#include "game/stage/MapModel.h"
#include "game/stage/sides/BaseSide.h"

namespace engine {
class Collider;
class Transform;
}  // namespace engine
namespace Korvane {
class BaseEffect;
}

class Waterway : public engine::Script<Waterway, BaseSide> {
 public:
  static constexpr float SPLASH_HEIGHT = 2.6f;
  static constexpr float SPLASH_VOLUME = 0.8f;

  void Awake() override;
  void OnActivate() override;
  void Update() override;
  void OnHittedEnter(engine::Collider* coll) override;

  bool IsSubmerged() const { return isSubmerged; }
  Korvane::MapModel* WaterModel() const { return waterModel.get(); }
  Korvane::BaseEffect* SplashEffect() const { return splashEffect.get(); }

  void Reflect(engine::FieldVisitor& v) override;

 private:
  engine::Ref<Korvane::MapModel> waterModel;
  engine::Ref<Korvane::BaseEffect> splashEffect;
  /// Asset path of the splash sound.
  std::string splashSound;
  bool isSubmerged = false;
  /// Ripple bars drifting across the water, wrapped over `rippleSpan`.
  std::vector<engine::Ref<engine::Transform>> ripples;
  float rippleSpeed = 1.2f;
  float rippleSpan = 40.0f;
};
