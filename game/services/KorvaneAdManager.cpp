/*
 * Registers the component and, on waking, puts the instance that passes CheckInstance under the
 * Manager group.
 */
#include "game/services/KorvaneAdManager.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/core/GameStructure.h"

CROSSWAY_REGISTER_COMPONENT(Korvane::KorvaneAdManager);

namespace Korvane {

void KorvaneAdManager::Awake() {
  if (!CheckInstance()) return;
  SetParent(GameStructure::Type::Manager);
}

}  // namespace Korvane
