/*
 * Registers the vibration component and, if CheckInstance accepts this instance, places it under
 * the Common node.
 */
#include "game/core/KorvaneVibration.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/core/GameStructure.h"

CROSSWAY_REGISTER_COMPONENT(Korvane::KorvaneVibration);

namespace Korvane {

void KorvaneVibration::Awake() {
  if (!CheckInstance()) return;
  SetParent(GameStructure::Type::Common);
}

}  // namespace Korvane
