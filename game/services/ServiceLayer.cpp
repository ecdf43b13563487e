#include "game/services/ServiceLayer.h"

#include "engine/scene/Object.h"
#include "game/ui/UIManager.h"

namespace service_layer {

engine::GameObject* KeptCanvas(const char* name, float depth) {
  engine::GameObject* canvas = UIManager::FindOrCreateCanvas(name, depth);
  engine::Object::DontDestroyOnLoad(canvas);
  return canvas;
}

}  // namespace service_layer
