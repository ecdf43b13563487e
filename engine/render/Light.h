#pragma once
// Lights: one directional light (the first enabled one lights the scene) and spot lights.
// A light shines along its transform's forward.

#include "engine/core/Color.h"
#include "engine/scene/Script.h"
#include "engine/render/RenderLists.h"

namespace engine {

enum class LightType { Spot = 0, Directional = 1 };
template <>
struct EnumNames<LightType> {
  static constexpr EnumName<LightType> values[] = {{"Spot", LightType::Spot}, {"Directional", LightType::Directional}};
};

class Light : public Script<Light> {
 public:
  RenderListSlot renderListSlot;

  static const std::vector<Light*>& allLights();

  LightType type() const { return type_; }
  void setType(LightType t) { type_ = t; }
  Color color() const { return color_; }
  void setColor(const Color& c) { color_ = c; }
  float intensity() const { return intensity_; }
  void setIntensity(float v) { intensity_ = v; }
  /// Full cone angle in degrees.
  float spotAngle() const { return spotAngle_; }
  void setSpotAngle(float v) { spotAngle_ = v; }
  float range() const { return range_; }
  void setRange(float v) { range_ = v; }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Reflect(FieldVisitor& v) override;

 private:
  LightType type_ = LightType::Directional;
  Color color_ = Color::white();
  float intensity_ = 1.0f;
  float spotAngle_ = 30.0f;
  float range_ = 10.0f;
};

}  // namespace engine
