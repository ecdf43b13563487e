#pragma once
// Scrolling: ScrollRect drags its content inside a viewport (clamped to the content's edges,
// with inertia); TableView keeps only the visible rows of a long vertical list alive and reuses
// them as the list scrolls; PageView lays its pages side by side and snaps to one after a drag.

#include <functional>
#include <map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

class ScrollRect : public Script<ScrollRect>,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
 public:
  Ref<RectTransform> content;
  /// The visible window; this object's rect when not set.
  Ref<RectTransform> viewport;
  bool horizontal = false;
  bool vertical = true;
  bool inertia = true;
  /// Velocity kept after one second.
  float decelerationRate = 0.135f;
  Event<Vector2> onValueChanged;

  RectTransform* viewRect() const;
  Vector2 velocity() const { return velocity_; }
  void StopMovement() { velocity_ = {0.0f, 0.0f}; }
  bool dragging() const { return dragging_; }

  /// 0 at the bottom (left), 1 at the top (right) of the scrollable range.
  float verticalNormalizedPosition() const;
  void setVerticalNormalizedPosition(float v);
  float horizontalNormalizedPosition() const;
  void setHorizontalNormalizedPosition(float v);
  /// Moves the content back inside the viewport.
  void Clamp();

  void OnInitializePotentialDrag(PointerEventData&) override { velocity_ = {0.0f, 0.0f}; }
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void LateUpdate() override;
  void Reflect(FieldVisitor& v) override;

 private:
  // The content's rect in viewport space.
  void ContentBounds(Vector2& mn, Vector2& mx) const;
  Vector2 PointerLocal(Vector2 screen) const;
  void SetContentPosition(Vector2 p);

  bool dragging_ = false;
  Vector2 pointerStart_{0.0f};
  Vector2 contentStart_{0.0f};
  Vector2 velocity_{0.0f};
  Vector2 prevPosition_{0.0f};
};

/// A vertical list of `count` rows of one height made from a template row; rows are shown (and
/// `onCellUpdate` told which index each shows) only while they are in view.
class TableView : public Script<TableView> {
 public:
  Ref<GameObject> cellTemplate;
  float cellHeight = 200.0f;
  float spacing = 0.0f;
  Event<GameObject*, int> onCellUpdate;

  void ReloadData(int count);
  int count() const { return count_; }
  /// The live row showing an index, or none.
  GameObject* CellAt(int index) const;
  int visibleCellCount() const { return static_cast<int>(cells_.size()); }
  /// Rows made so far (visible plus pooled).
  int createdCellCount() const { return created_; }
  void ScrollToIndex(int index);

  void Awake() override;
  void LateUpdate() override;
  void Reflect(FieldVisitor& v) override;

 private:
  void Refresh(bool all);
  ScrollRect* scroll() const;

  int count_ = 0;
  int created_ = 0;
  std::map<int, Ref<GameObject>> cells_;
  std::vector<Ref<GameObject>> pool_;
};

/// Pages (the content's children) one viewport wide, side by side; a drag of more than
/// `swipeFraction` of a page turns one page, a shorter one springs back.
class PageView : public Script<PageView>, public IBeginDragHandler, public IEndDragHandler {
 public:
  float swipeFraction = 0.15f;
  float snapDuration = 0.25f;
  Event<int> onPageChanged;

  int currentPage() const { return page_; }
  int pageCount() const;
  void ScrollToPage(int page, bool animate = true);
  /// Lays the pages out again (after pages were added or removed).
  void Relayout();

  void Start() override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void Reflect(FieldVisitor& v) override;

 private:
  ScrollRect* scroll() const;
  float pageWidth() const;
  int page_ = 0;
  float dragStartX_ = 0.0f;
  int dragStartPage_ = 0;
  TweenRef snap_;
};

}  // namespace engine::ui
