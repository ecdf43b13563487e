/*
 * Rebuilds the nearest canvas at or above the element straight away; a null element or one outside
 * a canvas changes nothing.
 */
#include "game/ui/play/LayOut.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

namespace play_windows {

void LayOutDownTo(engine::Transform* element) {
  if (!element) return;
  if (auto* canvas = element->gameObject()->GetComponentInParent<engine::ui::Canvas>()) canvas->Rebuild(false);
}

}  // namespace play_windows
