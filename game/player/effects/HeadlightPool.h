#pragma once
// The headlight's light on the road, drawn as one additive pool instead of per-pixel spot
// lighting, the dearest thing a software rasteriser does. It takes its shape from the light's
// cone and range and its strength from the light's intensity, so the light stays the one setting.

#include <memory>

#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "engine/scene/Script.h"

namespace engine {
class Light;
class Material;
class Texture2D;
}  // namespace engine

class HeadlightPool : public engine::Script<HeadlightPool> {
 public:
  /// The spot whose light the pool draws; it is switched off while the pool draws it.
  engine::Ref<engine::Light> light;

  void Start() override;
  void LateUpdate() override;
  void Reflect(engine::FieldVisitor& v) override;

  /// The light the spot would add on flat ground at a point of its parent's frame, per unit of
  /// its colour and intensity: the same falloff, cone and angle of incidence the shader computes.
  static float SpotOnGround(const engine::Vector3& apex, const engine::Vector3& forward, float range, float spotAngle,
                            const engine::Vector3& ground);

 private:
  void Shape();

  std::shared_ptr<engine::Material> material_;
  std::shared_ptr<engine::Texture2D> texture_;
  float shapedAngle_ = -1.0f, shapedRange_ = -1.0f;
  float peak_ = 0.0f;  // the brightest point of the pool, per unit of the light's colour
};
