/*
 * Plain data for the looks of a level: a ColorSchema owns a list of ColorInfo entries, and its
 * users pick one by index.
 */
#pragma once
// Colour schemes: the ground shades, fog, road textures and scenery colours of a level.

#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/render/Gradient.h"

namespace engine {
class Texture2D;
}

namespace Korvane {

class ColorInfo {
 public:
  // Its colour keys are also read singly: the first two tint the two ground materials.
  engine::Gradient background;
  engine::Color fogColor;
  engine::Color treeColor;
  engine::Color grassColor;
  engine::Color stoneColor;
  engine::Color nearMissColor;
  engine::Color lightColor;
  // Copies of a scheme share these textures; a pointer is null when no texture was given.
  std::shared_ptr<engine::Texture2D> myRoadTexture;
  std::shared_ptr<engine::Texture2D> roadTexture;
  std::shared_ptr<engine::Texture2D> dotRoadTexture;

  // The getters return references into this object, which must outlive their use.
  const engine::Gradient& Background() const { return background; }
  const engine::Color& FogColor() const { return fogColor; }
  const engine::Color& TreeColor() const { return treeColor; }
  const engine::Color& GrassColor() const { return grassColor; }
  const engine::Color& StoneColor() const { return stoneColor; }
  const engine::Color& NearMissColor() const { return nearMissColor; }
  const engine::Color& LightColor() const { return lightColor; }
};

class ColorSchema {
 public:
  std::vector<ColorInfo> colorList;
  // Signed, so that callers can wrap negative numbers with a modulo; 0 means there is nothing to
  // pick.
  int MaxSchemaCount() const { return static_cast<int>(colorList.size()); }
};

}  // namespace Korvane
