#pragma once
// The rectangle of a UI element inside its parent's rectangle: anchors (fractions of the parent),
// a pivot (fraction of its own rect), the pivot's offset from the anchors and the size beyond
// the anchors. It sits beside the object's Transform and keeps the Transform's local x and y in
// step, so transform tweens and anchored-position changes both move the element.
//
// Units are canvas units (reference pixels of the 1080 × 1920 layout), y up.

#include "engine/core/Math.h"
#include "engine/scene/Script.h"

namespace engine::ui {

struct Rect {
  float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
  Vector2 min() const { return {x, y}; }
  Vector2 max() const { return {x + width, y + height}; }
  Vector2 size() const { return {width, height}; }
  Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  bool Contains(Vector2 p) const { return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height; }
  bool operator==(const Rect&) const = default;
};

class RectTransform : public Script<RectTransform> {
 public:
  enum class Axis { Horizontal = 0, Vertical = 1 };

  Vector2 anchorMin() const { return anchorMin_; }
  Vector2 anchorMax() const { return anchorMax_; }
  Vector2 pivot() const { return pivot_; }
  void setAnchorMin(Vector2 v);
  void setAnchorMax(Vector2 v);
  void setPivot(Vector2 v);
  /// Follows the Transform when something else moved it.
  Vector2 anchoredPosition() const;
  void setAnchoredPosition(Vector2 v);
  Vector2 sizeDelta() const { return sizeDelta_; }
  void setSizeDelta(Vector2 v);

  /// The element's size: the parent's size between the anchors plus sizeDelta.
  Vector2 size() const;
  /// The rectangle in the element's own space (the pivot at the origin).
  Rect rect() const;
  /// Sets the size along one axis, keeping the anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  void setSize(Vector2 size);

  /// Corners in world (canvas) space: bottom-left, top-left, top-right, bottom-right.
  void GetWorldCorners(Vector3 out[4]) const;
  /// Whether a world-space point lies inside the rect (transformed back into local space).
  bool ContainsWorldPoint(Vector2 world) const;
  /// A world-space point in this element's local space.
  Vector2 WorldToLocal(Vector2 world) const;

  /// For a root element (a canvas): the size it takes instead of a parent's.
  void SetRootSize(Vector2 size);
  /// Re-derives the Transform's local x/y (the parent's size may have changed).
  void ApplyLayout();

  void Awake() override;
  void Reflect(FieldVisitor& v) override;

 private:
  RectTransform* parentRect() const;
  Vector2 ParentSize() const;
  Vector2 ParentMin() const;
  void Pull() const;
  void Push();

  Vector2 anchorMin_{0.5f, 0.5f};
  Vector2 anchorMax_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  mutable Vector2 anchoredPosition_{0.0f};
  Vector2 sizeDelta_{100.0f, 100.0f};
  bool isRoot_ = false;
  Vector2 rootSize_{0.0f};
  mutable Vector2 lastLocal_{0.0f};
  mutable bool synced_ = false;
};

}  // namespace engine::ui
