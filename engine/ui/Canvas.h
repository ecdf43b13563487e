#pragma once
// Screen-space canvases. A canvas is the root of a UI tree drawn over the screen in the order of
// its camera's depth (then its sorting order); its scaler sets the canvas size from the screen
// against the reference resolution. The canvas origin is the screen centre, y up, in canvas units.
//
// Each draw, the canvas walks its tree in hierarchy order, gathers the visible graphics' meshes
// into one vertex list and splits it into draws only where more than four textures would be
// needed; the same walk gives the event system the order and shape of what can be tapped.

#include <memory>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "engine/scene/Script.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class CanvasScaler : public Script<CanvasScaler> {
 public:
  enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };

  ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
  Vector2 referenceResolution{1080.0f, 1920.0f};
  /// 0 matches the width, 1 the height.
  float matchWidthOrHeight = 0.0f;
  float referencePixelsPerUnit = 100.0f;
  float scaleFactor = 1.0f;  // constant pixel size

  /// Screen pixels per canvas unit for a screen of that size.
  float ScaleFor(Vector2 screen) const;
  void Reflect(FieldVisitor& v) override;
};

/// Marks a canvas whose graphics take taps.
class GraphicRaycaster : public Script<GraphicRaycaster> {
 public:
  bool ignoreReversedGraphics = true;
};

class Canvas : public Script<Canvas> {
 public:
  RenderMode renderMode = RenderMode::ScreenSpaceCamera;
  Ref<Camera> worldCamera;
  int sortingOrder = 0;
  float planeDistance = 100.0f;

  /// Every enabled canvas of every world.
  static const std::vector<Canvas*>& allCanvases();

  /// How many textures one draw may sample, 1 to 4. A software rasteriser samples every texture a
  /// draw binds for every pixel it fills: small elements share a draw, while an element over a
  /// sixty-fourth of the target draws with its texture alone, the fewest samples where most pixels are.
  static int texturesPerDraw();
  static void setTexturesPerDraw(int count);

  /// Screen pixels per canvas unit, and the canvas size, for the current screen.
  float scaleFactor() const;
  Vector2 canvasSize() const;
  /// Draw order: camera depth, then sorting order.
  float drawDepth() const;

  /// Screen pixels (origin bottom-left) to canvas space (origin centre), and back.
  Vector2 ScreenToCanvas(Vector2 screen) const;
  Vector2 CanvasToScreen(Vector2 canvasPoint) const;

  /// One drawn or tappable element, as the last walk found it.
  struct Element {
    Graphic* graphic;
    Matrix4x4 toCanvas;  // rect space to canvas space
    Vector4 clip;  // canvas-space clip rect (min x, min y, max x, max y)
    bool blocksRaycasts;
  };
  struct Batch {
    UITexture textures[4];
    int textureCount = 0;
    bool wide = false;  // holds a wide element: no other texture joins it
    uint32_t firstIndex = 0, indexCount = 0;
  };
  struct Vertex {
    float x, y;  // screen pixels, origin bottom-left
    float u, v;
    uint8_t rgba[4];
    float slot;
  };

  /// Lays the tree out for the current screen and lists its elements; with `buildMesh` also
  /// fills the vertices and batches for a target of that pixel size.
  void Rebuild(bool buildMesh, Vector2 targetSize = {0.0f, 0.0f});
  const std::vector<Element>& elements() const { return elements_; }
  const std::vector<Vertex>& vertices() const { return vertices_; }
  const std::vector<uint32_t>& indices() const { return indices_; }
  const std::vector<Batch>& batches() const { return batches_; }

  /// The tappable graphics under a screen point, topmost first.
  std::vector<Graphic*> RaycastAll(Vector2 screen);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Reflect(FieldVisitor& v) override;

 private:
  void Walk(GameObject* o, const Matrix4x4& parent, float alpha, bool blocks, Vector4 clip, bool buildMesh,
            float pixelScale, bool isRoot);
  void Emit(Graphic* g, const Matrix4x4& toCanvas, float alpha, Vector4 clip, float pixelScale);

  std::vector<Element> elements_;
  std::vector<Vertex> vertices_;
  std::vector<uint32_t> indices_;
  std::vector<Batch> batches_;
  int SlotFor(const UITexture& tex, bool wide);
  UIMesh scratch_;
  std::vector<uint32_t> remap_;
  std::vector<UIVertex> poly_, tmp_;
  Vector2 target_{0.0f};
  float targetScale_ = 1.0f;
};

}  // namespace engine::ui

template <>
struct engine::EnumNames<engine::ui::RenderMode> {
  static constexpr EnumName<engine::ui::RenderMode> values[] = {
      {"ScreenSpaceOverlay", engine::ui::RenderMode::ScreenSpaceOverlay},
      {"ScreenSpaceCamera", engine::ui::RenderMode::ScreenSpaceCamera},
      {"WorldSpace", engine::ui::RenderMode::WorldSpace}};
};
template <>
struct engine::EnumNames<engine::ui::CanvasScaler::ScaleMode> {
  static constexpr EnumName<engine::ui::CanvasScaler::ScaleMode> values[] = {
      {"ConstantPixelSize", engine::ui::CanvasScaler::ScaleMode::ConstantPixelSize},
      {"ScaleWithScreenSize", engine::ui::CanvasScaler::ScaleMode::ScaleWithScreenSize}};
};
