#pragma once
// Draws the world's screen-space canvases after its cameras, lowest camera depth first, each in
// as few draws as its textures allow. Made by the first canvas that is enabled in a world.

#include <memory>

#include "engine/scene/World.h"

namespace engine::ui {

class UIRenderer;

class UISystem : public WorldSystem {
 public:
  explicit UISystem(World& world);
  ~UISystem() override;

  /// Draws every canvas of the world into the bound target of that size (the renderer's overlay).
  void Draw(int width, int height);

  /// Draw calls and canvases of the last drawn frame.
  int drawCalls() const { return drawCalls_; }
  int canvasesDrawn() const { return canvasesDrawn_; }

 private:
  World& world_;
  int overlayId_ = 0;
  int drawCalls_ = 0;
  int canvasesDrawn_ = 0;
  std::unique_ptr<UIRenderer> renderer_;
};

}  // namespace engine::ui
