#pragma once
// A head or back light of a traffic vehicle: a sprite coloured by the environment.

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Script.h"

class ObstacleLight : public engine::Script<ObstacleLight> {
 public:
  enum class LightType { Head = 0, Back = 1 };

  void Awake() override;
  void Show();
  void Hide();

  LightType Type() const { return type; }
  /// Changes the kind and takes its colour.
  void setType(LightType t);
  engine::SpriteRenderer* LightRenderer() const { return lightRenderer.get(); }

  void Reflect(engine::FieldVisitor& v) override;

 private:
  void ApplyColor();

  LightType type = LightType::Head;
  engine::Ref<engine::SpriteRenderer> lightRenderer;
};

template <>
struct engine::EnumNames<ObstacleLight::LightType> {
  static constexpr EnumName<ObstacleLight::LightType> values[] = {{"Head", ObstacleLight::LightType::Head},
                                                                  {"Back", ObstacleLight::LightType::Back}};
};
