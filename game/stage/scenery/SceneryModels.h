#pragma once
// Scenery models: each takes the colours of the current scheme before showing. The material slot
// numbers of the multi-part models are fixed by their meshes.

#include <vector>

#include "game/stage/MapModel.h"

namespace engine {
class Renderer;
}

class TreeModel : public engine::Script<TreeModel, Korvane::MapModel> {
 public:
  std::vector<engine::Ref<engine::Renderer>> treeRenderList;
  /// Parts that take the tree colour in shade.
  std::vector<engine::Ref<engine::Renderer>> treeShadeRenderList;
  /// Stones and grass standing among the trees.
  std::vector<engine::Ref<engine::Renderer>> stoneRenderList;
  std::vector<engine::Ref<engine::Renderer>> grassRenderList;
  void Show() override;
  /// The extent, measured when the model is built at run time.
  void SetModelSize(const engine::Vector3& v) { size = v; }
  void Reflect(engine::FieldVisitor& v) override;
};

/// Slot 2 tree, slot 3 grass.
class TreeStoneModel : public engine::Script<TreeStoneModel, Korvane::MapModel> {
 public:
  void Show() override;
};

/// Slot 1 grass, slot 0 stone.
class GrassAndStoneModel : public engine::Script<GrassAndStoneModel, Korvane::MapModel> {
 public:
  void Show() override;
};

class GrassModel : public engine::Script<GrassModel, Korvane::MapModel> {
 public:
  void Show() override;
};

/// Slot 0 stone.
class StoneModel : public engine::Script<StoneModel, Korvane::MapModel> {
 public:
  void Show() override;
};

/// Water the player drives into: tells its map object.
class WaterModel : public engine::Script<WaterModel, Korvane::MapModel> {
 public:
  void OnTriggerEnter(engine::Collider* other) override;
};
