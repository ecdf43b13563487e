/*
 * Tints one sprite with the environment's head or back light colour and switches it on and off.
 */
#include "game/traffic/ObstacleLight.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/presentation/EnvironmentManager.h"

void ObstacleLight::Awake() {
  lightRenderer = GetComponent<engine::SpriteRenderer>();
  ApplyColor();
}

void ObstacleLight::setType(LightType t) {
  type = t;
  ApplyColor();
}

// Runs from Awake and setType only: a kind set before Awake is coloured there, and a new
// environment shows only after another setType.
void ObstacleLight::ApplyColor() {
  if (!lightRenderer) return;
  auto* manager = EnvironmentManager::Instance();
  if (!manager || !manager->MyEnvironment()) return;
  const auto& env = *manager->MyEnvironment();
  lightRenderer->setColor(type == LightType::Head ? env.obstacleHeadLightColor : env.obstacleBackLightColor);
}

void ObstacleLight::Show() {
  if (lightRenderer) lightRenderer->setEnabled(true);
}

void ObstacleLight::Hide() {
  if (lightRenderer) lightRenderer->setEnabled(false);
}

void ObstacleLight::Reflect(engine::FieldVisitor& v) { v.Field("type", type); }

CROSSWAY_REGISTER_COMPONENT(ObstacleLight);
