/*
 * Lists a light in the shared RenderList<Light> while it is enabled, so allLights gives drawing
 * code the lights without a scene search, and hands its settings to a FieldVisitor under their
 * template names.
 */
#include "engine/render/Light.h"

#include "engine/render/RenderLists.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

CROSSWAY_REGISTER_COMPONENT(Light);

const std::vector<Light*>& Light::allLights() { return RenderList<Light>::items(); }
void Light::OnEnable() { RenderList<Light>::Add(this); }
void Light::OnDisable() { RenderList<Light>::Remove(this); }
void Light::OnDestroy() { RenderList<Light>::Remove(this); }

void Light::Reflect(FieldVisitor& v) {
  v.Field("lightType", type_);  // "type" names the component in templates
  v.Field("color", color_);
  v.Field("intensity", intensity_);
  v.Field("spotAngle", spotAngle_);
  v.Field("range", range_);
}

}  // namespace engine
