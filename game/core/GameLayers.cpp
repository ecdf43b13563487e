/*
 * Looks up three layers by name, then walks all layer indexes and makes Scenery ignore each one
 * except Floor and PlayerRoad.
 */
#include "game/core/GameLayers.h"

#include "engine/core/LayerMask.h"
#include "engine/physics/Physics.h"

namespace Korvane {

void GameLayers::Configure() {
  using engine::LayerMask;
  const int scenery = LayerMask::NameToLayer("Scenery");
  const int floor = LayerMask::NameToLayer("Floor");
  const int playerRoad = LayerMask::NameToLayer("PlayerRoad");
  for (int layer = 0; layer < LayerMask::kCount; ++layer)
    engine::Physics::IgnoreLayerCollision(scenery, layer, layer != floor && layer != playerRoad);
}

}  // namespace Korvane
