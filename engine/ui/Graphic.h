#pragma once
// Graphics: UI elements that draw. Each fills a small mesh in its own rect space; the canvas
// gathers the meshes of every visible graphic, in hierarchy order, into as few draws as the
// textures allow. CanvasGroup fades and blocks subtrees; RectMask2D clips them to its rect.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/scene/Script.h"
#include "engine/ui/RectTransform.h"

namespace engine {
class Texture;
}

namespace engine::ui {

class Canvas;

/// What a graphic samples: a texture, or a page of the shared glyph atlas, or nothing (white).
struct UITexture {
  Texture* texture = nullptr;
  int glyphPage = -1;
  bool operator==(const UITexture&) const = default;
};

struct UIVertex {
  Vector2 position;
  Vector2 uv;
  Color color;
};

/// The mesh a graphic fills: triangles in the graphic's rect space.
struct UIMesh {
  std::vector<UIVertex> vertices;
  std::vector<uint32_t> indices;
  /// Where the texture changes (by first index); empty: the graphic's mainTexture throughout.
  struct Run {
    uint32_t firstIndex;
    UITexture texture;
  };
  std::vector<Run> runs;
  void Clear() {
    vertices.clear();
    indices.clear();
    runs.clear();
  }
  void AddQuad(Vector2 min, Vector2 max, Vector2 uvMin, Vector2 uvMax, const Color& c);
  /// A quad of four corners in order (bottom-left, top-left, top-right, bottom-right).
  void AddQuad(const Vector2 p[4], const Vector2 uv[4], const Color& c);
  void AddTriangle(const UIVertex& a, const UIVertex& b, const UIVertex& c);
};

class Graphic : public Behaviour {
 public:
  Color color() const { return color_; }
  virtual void setColor(const Color& c) { color_ = c; }
  bool raycastTarget() const { return raycastTarget_; }
  void setRaycastTarget(bool v) { raycastTarget_ = v; }

  RectTransform* rectTransform() const;
  /// The canvas the graphic draws on (the nearest above it), or none.
  Canvas* canvas() const;

  /// Fills the mesh in rect space; `pixelScale` is screen pixels per canvas unit.
  virtual void PopulateMesh(UIMesh& mesh, float pixelScale) = 0;
  virtual UITexture mainTexture() const { return {}; }
  /// Whether a point (rect space) is a hit; the whole rect by default.
  virtual bool Raycast(Vector2 /*localPoint*/) const { return true; }

  void Reflect(FieldVisitor& v) override;

 protected:
  Color color_ = Color::white();
  bool raycastTarget_ = true;
};

/// Multiplies the alpha of everything beneath it; can stop taps reaching its subtree.
class CanvasGroup : public Script<CanvasGroup> {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
  void Reflect(FieldVisitor& v) override {
    v.Field("alpha", alpha);
    v.Field("interactable", interactable);
    v.Field("blocksRaycasts", blocksRaycasts);
  }
};

/// Clips the graphics beneath it to its rect (axis-aligned, in canvas space).
class RectMask2D : public Script<RectMask2D> {};

}  // namespace engine::ui
