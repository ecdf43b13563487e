/*
 * Copies one scene's fog and ambient values into the global RenderSettings, where they hold until
 * something overwrites them.
 */
#include "engine/render/SceneLighting.h"

#include <algorithm>

#include "engine/render/RenderSettings.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

CROSSWAY_REGISTER_COMPONENT(SceneLighting);

void SceneLighting::Apply() const {
  RenderSettings::fog = fog;
  RenderSettings::fogMode = FogMode::Linear;
  // Raised to 0 before the end is clamped against it: start -5 and end -10 both become 0.
  RenderSettings::fogStartDistance = std::max(fogStartDistance, 0.0f);
  // An end before the start would fog everything at once.
  RenderSettings::fogEndDistance = std::max(fogEndDistance, RenderSettings::fogStartDistance);
  RenderSettings::ambientLight = ambientLight;
}

void SceneLighting::Reflect(FieldVisitor& v) {
  v.Field("fog", fog);
  v.Field("fogStartDistance", fogStartDistance);
  v.Field("fogEndDistance", fogEndDistance);
  v.Field("ambientLight", ambientLight);
}

}  // namespace engine
