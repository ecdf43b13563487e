/*
 * Reads a service's two switches and supplies the canvas its layer lives on across scene loads.
 */
#include "game/services/ServiceLayer.h"

#include <string>

#include "engine/scene/Object.h"
#include "game/services/ServiceOptions.h"
#include "game/ui/UIManager.h"

void ServiceSwitches::Read(std::string_view prefix) {
  const std::string p(prefix);
  // The current value is the fallback, so a missing setting leaves the switch as it was.
  enabled = service_options::Flag(p + ".enabled", enabled);
  unavailable = service_options::Flag(p + ".unavailable", unavailable);
}

namespace service_layer {

engine::GameObject* KeptCanvas(const char* name, float depth) {
  engine::GameObject* canvas = UIManager::FindOrCreateCanvas(name, depth);
  engine::Object::DontDestroyOnLoad(canvas);
  return canvas;
}

}  // namespace service_layer
