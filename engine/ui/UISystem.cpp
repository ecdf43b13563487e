#include "engine/ui/UISystem.h"

#include <algorithm>

#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UIRenderer.h"

namespace engine::ui {

UISystem::UISystem(World& world) : world_(world), renderer_(std::make_unique<UIRenderer>()) {
  overlayId_ = world.system<RenderSystem>().AddOverlay([this](int w, int h) {
    Draw(w, h);
    return drawCalls_;
  });
}

// The overlay goes with the renderer: both belong to the world and die with it.
UISystem::~UISystem() = default;

void UISystem::Draw(int width, int height) {
  // Drawn every frame: the list keeps its room, and a few canvases go in order by insertion,
  // stably, without the buffer std::stable_sort would take.
  static std::vector<Canvas*> canvases;
  canvases.clear();
  for (Canvas* c : Canvas::allCanvases()) {
    if (c->gameObject()->world() != &world_ || !c->isActiveAndEnabled() || c->renderMode == RenderMode::WorldSpace ||
        (c->worldCamera && c->worldCamera->targetTexture()))
      continue;
    auto at = canvases.end();
    while (at != canvases.begin() && c->drawDepth() < (*(at - 1))->drawDepth()) --at;
    canvases.insert(at, c);
  }
  drawCalls_ = 0;
  canvasesDrawn_ = 0;
  renderer_->Begin(width, height);
  for (Canvas* c : canvases) {
    c->Rebuild(true, {static_cast<float>(width), static_cast<float>(height)});
    if (c->indices().empty()) continue;
    drawCalls_ += renderer_->DrawCanvas(*c);
    ++canvasesDrawn_;
  }
  renderer_->End();
}

}  // namespace engine::ui
