#pragma once
// Which of the game's layers touch in physics. Scenery only needs to feel the road it must clear
// away from: without this, every roadside tree's trigger would pair with the ground it stands on.

namespace Korvane {

struct GameLayers {
  /// Sets the layer collision matrix for play; call once the physics settings are at their defaults.
  static void Configure();
};

}  // namespace Korvane
