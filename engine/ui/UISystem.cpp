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
  std::vector<Canvas*> canvases;
  for (Canvas* c : Canvas::allCanvases())
    if (c->gameObject()->world() == &world_ && c->isActiveAndEnabled() && c->renderMode != RenderMode::WorldSpace &&
        !(c->worldCamera && c->worldCamera->targetTexture()))
      canvases.push_back(c);
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->drawDepth() < b->drawDepth(); });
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
