/*
 * Drags, flings and clamps a content rectangle inside a view, and builds a recycled row list and a
 * snapping pager on top of that. ScrollRect turns pointer positions into content positions and
 * clamps them; its LateUpdate measures the speed during a drag and spends it after release.
 * TableView and PageView find the ScrollRect on their own object and read or write its content's
 * anchored position directly. TableView works out from that position which rows must exist, while
 * PageView switches inertia off and lets a tween finish each drag.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Time.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

CROSSWAY_REGISTER_COMPONENT(ScrollRect);
CROSSWAY_REGISTER_COMPONENT(TableView);
CROSSWAY_REGISTER_COMPONENT(PageView);

// Scroll rect.

RectTransform* ScrollRect::viewRect() const {
  return viewport ? viewport.get() : GetComponent<RectTransform>();
}

// Adds the content's local position to its own rect, which gives view space only if the content is
// a direct child of the view and unscaled. Callers check content first, because it is dereferenced
// here without a test.
void ScrollRect::ContentBounds(Vector2& mn, Vector2& mx) const {
  RectTransform* c = content.get();
  Rect r = c->rect();
  Vector3 lp = c->transform()->localPosition();
  mn = Vector2(lp.x, lp.y) + r.min();
  mx = Vector2(lp.x, lp.y) + r.max();
}

// Goes from screen to canvas to world to view space. The view is the reference because it stays
// still while the content moves under the pointer. Without a canvas or view the screen point comes
// back unconverted.
Vector2 ScrollRect::PointerLocal(Vector2 screen) const {
  auto* canvas = GetComponentInParent<Canvas>();
  RectTransform* view = viewRect();
  if (!canvas || !view) return screen;
  Vector3 world = canvas->transform()->TransformPoint(Vector3(canvas->ScreenToCanvas(screen), 0.0f));
  return view->WorldToLocal({world.x, world.y});
}

// Drags, inertia, clamping and the normalized setters all move the content through here. A locked
// axis keeps its old coordinate, and a move that changes nothing raises no event.
void ScrollRect::SetContentPosition(Vector2 p) {
  if (!content) return;
  Vector2 old = content->anchoredPosition();
  if (!horizontal) p.x = old.x;
  if (!vertical) p.y = old.y;
  if (p == old) return;
  content->setAnchoredPosition(p);
  onValueChanged.Invoke({horizontalNormalizedPosition(), verticalNormalizedPosition()});
}

// Measures how far the content has left a gap at an edge and moves it by that much. With a view
// from -500 to 500 and content from -2600 to 400, the top gap gives a shift of +100.
void ScrollRect::Clamp() {
  RectTransform* view = viewRect();
  if (!content || !view) return;
  Rect vr = view->rect();
  Vector2 mn, mx;
  ContentBounds(mn, mx);
  Vector2 shift{0.0f};
  for (int axis = 0; axis < 2; ++axis) {
    const float vmin = axis == 0 ? vr.x : vr.y, vmax = vmin + (axis == 0 ? vr.width : vr.height);
    if (mx[axis] - mn[axis] <= vmax - vmin) {
      // Shorter than the view: rows start at the top, pages at the left.
      shift[axis] = axis == 1 ? vmax - mx[axis] : vmin - mn[axis];
    } else if (mn[axis] > vmin) {
      shift[axis] = vmin - mn[axis];
    } else if (mx[axis] < vmax) {
      shift[axis] = vmax - mx[axis];
    }
  }
  // A locked axis must drop its shift before the test below, or its velocity would be cleared for
  // a move that SetContentPosition refuses.
  if (!horizontal) shift.x = 0;
  if (!vertical) shift.y = 0;
  if (shift.x != 0.0f || shift.y != 0.0f) {
    // Hitting an edge ends the glide on that axis only; the other axis keeps its speed.
    if (shift.x != 0.0f) velocity_.x = 0.0f;
    if (shift.y != 0.0f) velocity_.y = 0.0f;
    SetContentPosition(content->anchoredPosition() + shift);
  }
}

// The fraction of the hidden height that lies below the view. With a view from -500 to 500 and
// content 3000 high, range is 2000; content bottom at -2500 gives (-500 + 2500) / 2000 = 1, the
// top. Content that fits reports 1, matching Clamp, which puts it at the top.
float ScrollRect::verticalNormalizedPosition() const {
  RectTransform* view = viewRect();
  if (!content || !view) return 0.0f;
  Rect vr = view->rect();
  Vector2 mn, mx;
  ContentBounds(mn, mx);
  float range = (mx.y - mn.y) - vr.height;
  return range <= 0.0f ? 1.0f : Mathf::Clamp01((vr.y - mn.y) / range);
}

void ScrollRect::setVerticalNormalizedPosition(float v) {
  RectTransform* view = viewRect();
  if (!content || !view) return;
  Rect vr = view->rect();
  Vector2 mn, mx;
  ContentBounds(mn, mx);
  float range = (mx.y - mn.y) - vr.height;
  if (range <= 0.0f) return;
  // Inverts the getter: finds where the content's lower edge must lie, then moves by the
  // difference, so the content's pivot and anchors don't matter.
  float wantMin = vr.y - Mathf::Clamp01(v) * range;
  SetContentPosition(content->anchoredPosition() + Vector2(0.0f, wantMin - mn.y));
}

float ScrollRect::horizontalNormalizedPosition() const {
  RectTransform* view = viewRect();
  if (!content || !view) return 0.0f;
  Rect vr = view->rect();
  Vector2 mn, mx;
  ContentBounds(mn, mx);
  float range = (mx.x - mn.x) - vr.width;
  // Content that fits reports 0 here, not 1, because Clamp aligns it to the left.
  return range <= 0.0f ? 0.0f : Mathf::Clamp01((vr.x - mn.x) / range);
}

void ScrollRect::setHorizontalNormalizedPosition(float v) {
  RectTransform* view = viewRect();
  if (!content || !view) return;
  Rect vr = view->rect();
  Vector2 mn, mx;
  ContentBounds(mn, mx);
  float range = (mx.x - mn.x) - vr.width;
  if (range <= 0.0f) return;
  float wantMin = vr.x - Mathf::Clamp01(v) * range;
  SetContentPosition(content->anchoredPosition() + Vector2(wantMin - mn.x, 0.0f));
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  if (!content) return;
  dragging_ = true;
  velocity_ = {0.0f, 0.0f};
  // Starts from the press position, so the distance covered before the drag began counts too.
  pointerStart_ = PointerLocal(e.pressPosition);
  contentStart_ = content->anchoredPosition();
  prevPosition_ = contentStart_;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  if (!dragging_ || !content) return;
  // Positions come from the drag's start, not from the last event, so clamping builds up no error.
  // A pointer that went 300 units past an edge must come back those 300 before the content follows
  // again.
  Vector2 delta = PointerLocal(e.position) - pointerStart_;
  SetContentPosition(contentStart_ + delta);
  Clamp();
}

// Leaves velocity_ as it is; LateUpdate turns it into the glide.
void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::LateUpdate() {
  if (!content) return;
  const float dt = Time::unscaledDeltaTime();
  if (dragging_) {
    if (dt > 0.0f) {
      Vector2 now = content->anchoredPosition();
      // Blends towards the latest speed, so one uneven frame doesn't decide the fling. At dt =
      // 0.02 the new sample weighs 0.2; from 0.1 seconds up it replaces the old value.
      velocity_ = glm::mix(velocity_, (now - prevPosition_) / dt, std::min(dt * 10.0f, 1.0f));
      prevPosition_ = now;
    }
    return;
  }
  if (!inertia || (velocity_.x == 0.0f && velocity_.y == 0.0f) || dt <= 0.0f) return;
  // Raising the rate to dt makes the slowdown independent of frame rate: at 0.135 and 60 frames a
  // second each frame keeps about 0.967, which comes to 0.135 after a second.
  velocity_ *= std::pow(decelerationRate, dt);
  // Decay alone never reaches zero, so speeds under one unit a second are cut off to let the
  // movement end.
  if (std::abs(velocity_.x) < 1.0f) velocity_.x = 0.0f;
  if (std::abs(velocity_.y) < 1.0f) velocity_.y = 0.0f;
  SetContentPosition(content->anchoredPosition() + velocity_ * dt);
  Clamp();
}

void ScrollRect::Reflect(FieldVisitor& v) {
  v.Field("content", content);
  v.Field("viewport", viewport);
  v.Field("horizontal", horizontal);
  v.Field("vertical", vertical);
  v.Field("inertia", inertia);
  v.Field("decelerationRate", decelerationRate);
}

// Table view.

ScrollRect* TableView::scroll() const { return GetComponent<ScrollRect>(); }

void TableView::Awake() {
  if (cellTemplate) cellTemplate->SetActive(false);
}

void TableView::Reflect(FieldVisitor& v) {
  v.Field("cellTemplate", cellTemplate);
  v.Field("cellHeight", cellHeight);
  v.Field("spacing", spacing);
}

GameObject* TableView::CellAt(int index) const {
  auto it = cells_.find(index);
  return it == cells_.end() ? nullptr : it->second.get();
}

// Call it after the data changes: it resizes the content and raises onCellUpdate again even for
// rows already in view. A negative count is taken as 0.
void TableView::ReloadData(int count) {
  count_ = std::max(0, count);
  ScrollRect* s = scroll();
  if (!s || !s->content) return;
  RectTransform* c = s->content.get();
  // The content hangs from the top of the view and is as tall as all rows.
  c->setAnchorMin({0.0f, 1.0f});
  c->setAnchorMax({1.0f, 1.0f});
  // With pivot and anchors at the top, the anchored y equals the distance scrolled, which Refresh
  // and ScrollToIndex rely on.
  c->setPivot({0.5f, 1.0f});
  const float stride = cellHeight + spacing;
  // There is no gap after the last row: 5 rows of 200 with spacing 10 give 5 * 210 - 10 = 1040.
  c->setSizeDelta({0.0f, count_ > 0 ? count_ * stride - spacing : 0.0f});
  s->Clamp();
  Refresh(true);
}

void TableView::ScrollToIndex(int index) {
  ScrollRect* s = scroll();
  if (!s || !s->content) return;
  Vector2 p = s->content->anchoredPosition();
  // Puts the row's top at the view's top: index 3 with a stride of 210 gives 630. Clamp then pulls
  // back rows too near the end to get there.
  p.y = std::max(0.0f, static_cast<float>(std::clamp(index, 0, std::max(0, count_ - 1))) * (cellHeight + spacing));
  s->content->setAnchoredPosition(p);
  s->Clamp();
  Refresh(false);
}

void TableView::LateUpdate() { Refresh(false); }

void TableView::Refresh(bool all) {
  ScrollRect* s = scroll();
  if (!s || !s->content || !cellTemplate) return;
  RectTransform* view = s->viewRect();
  const float stride = cellHeight + spacing;
  if (stride <= 0.0f) return;
  // How far the content's top has moved up past the view's top.
  const float top = s->content->anchoredPosition().y;
  const float viewHeight = view ? view->rect().height : 0.0f;
  // With a stride of 210, a top of 450 and a view height of 1000, first is 2 and last is
  // floor(1450 / 210) = 6. An empty list makes last -1, so every live row is retired.
  const int first = std::max(0, static_cast<int>(std::floor(top / stride)));
  const int last = std::min(count_ - 1, static_cast<int>(std::floor((top + viewHeight) / stride)));

  // Retiring comes before filling, so a row that has just left can serve an index that comes in
  // during the same call. Entries whose object is gone are dropped and made anew below.
  for (auto it = cells_.begin(); it != cells_.end();) {
    if (!it->second) {
      it = cells_.erase(it);
    } else if (it->first < first || it->first > last) {
      it->second->SetActive(false);
      pool_.push_back(it->second);
      it = cells_.erase(it);
    } else {
      ++it;
    }
  }
  for (int i = first; i <= last; ++i) {
    auto found = cells_.find(i);
    const bool fresh = found == cells_.end();
    GameObject* cell = fresh ? nullptr : found->second.get();
    if (fresh) {
      // Pooled objects may have been destroyed meanwhile; those are skipped until a live one turns
      // up.
      while (!pool_.empty() && !cell) {
        cell = pool_.back().get();
        pool_.pop_back();
      }
      if (!cell) {
        cell = Object::Instantiate(cellTemplate.get(), s->content->transform(), false);
        ++created_;
      }
      cells_[i] = cell;
      if (auto* rt = cell->GetComponent<RectTransform>()) {
        rt->setAnchorMin({0.0f, 1.0f});
        rt->setAnchorMax({1.0f, 1.0f});
        rt->setPivot({0.5f, 1.0f});
        rt->setSizeDelta({0.0f, cellHeight});
        rt->setAnchoredPosition({0.0f, -static_cast<float>(i) * stride});
      }
      cell->SetActive(true);
    }
    if (fresh || all) onCellUpdate.Invoke(cell, i);
  }
}

// Page view.

ScrollRect* PageView::scroll() const { return GetComponent<ScrollRect>(); }

float PageView::pageWidth() const {
  ScrollRect* s = scroll();
  RectTransform* view = s ? s->viewRect() : nullptr;
  return view ? view->rect().width : 0.0f;
}

int PageView::pageCount() const {
  ScrollRect* s = scroll();
  return s && s->content ? s->content->transform()->childCount() : 0;
}

void PageView::Relayout() {
  ScrollRect* s = scroll();
  if (!s || !s->content) return;
  s->horizontal = true;
  s->vertical = false;
  s->inertia = false;
  const float w = pageWidth();
  RectTransform* c = s->content.get();
  c->setAnchorMin({0.0f, 0.0f});
  c->setAnchorMax({0.0f, 1.0f});
  c->setPivot({0.0f, 0.5f});
  const int n = pageCount();
  c->setSizeDelta({w * static_cast<float>(n), 0.0f});
  // A child without a RectTransform is skipped but still takes up a page's width, since pageCount
  // counts children.
  for (int i = 0; i < n; ++i) {
    auto* rt = c->transform()->GetChild(i)->GetComponent<RectTransform>();
    if (!rt) continue;
    rt->setAnchorMin({0.0f, 0.0f});
    rt->setAnchorMax({0.0f, 1.0f});
    rt->setPivot({0.0f, 0.5f});
    rt->setSizeDelta({w, 0.0f});
    rt->setAnchoredPosition({w * static_cast<float>(i), 0.0f});
  }
  // Removed pages may leave page_ past the end; it is pulled back without raising onPageChanged.
  page_ = std::clamp(page_, 0, std::max(0, n - 1));
  Vector2 p = c->anchoredPosition();
  c->setAnchoredPosition({-w * static_cast<float>(page_), p.y});
}

void PageView::Start() { Relayout(); }

void PageView::ScrollToPage(int page, bool animate) {
  ScrollRect* s = scroll();
  if (!s || !s->content) return;
  const int n = pageCount();
  page = std::clamp(page, 0, std::max(0, n - 1));
  const bool changed = page != page_;
  page_ = page;
  RectTransform* c = s->content.get();
  const Vector2 target{-pageWidth() * static_cast<float>(page), c->anchoredPosition().y};
  // A running snap must stop first, or two tweens would write the same position.
  if (snap_) snap_.Kill();
  if (animate && snapDuration > 0.0f) {
    Ref<RectTransform> ref(c);
    // The tween can outlive the content, so both callbacks hold a Ref and test it on each call.
    snap_ = Tweens::To([ref] { return ref ? ref->anchoredPosition() : Vector2(0.0f); },
                       [ref](Vector2 v) {
                         if (ref) ref->setAnchoredPosition(v);
                       },
                       target, snapDuration, c);
    snap_.SetEase(Ease::OutQuad);
  } else {
    c->setAnchoredPosition(target);
  }
  // Raised as the snap begins, not when it ends; springing back to the same page raises nothing.
  if (changed) onPageChanged.Invoke(page_);
}

void PageView::OnBeginDrag(PointerEventData& e) {
  if (snap_) snap_.Kill();
  dragStartX_ = e.pressPosition.x;
  dragStartPage_ = page_;
}

void PageView::OnEndDrag(PointerEventData& e) {
  auto* canvas = GetComponentInParent<Canvas>();
  const float scale = canvas ? canvas->scaleFactor() : 1.0f;
  // Screen pixels become canvas units to match pageWidth. With a 1080 page, a fraction of 0.15 and
  // a scale of 2, a drag of -400 pixels is -200 units, past the 162 limit, so the next page comes
  // in. ScrollToPage clamps the target at both ends.
  const float moved = (e.position.x - dragStartX_) / scale;
  int target = dragStartPage_;
  if (moved < -pageWidth() * swipeFraction) target = dragStartPage_ + 1;
  else if (moved > pageWidth() * swipeFraction) target = dragStartPage_ - 1;
  ScrollToPage(target, true);
}

void PageView::Reflect(FieldVisitor& v) {
  v.Field("swipeFraction", swipeFraction);
  v.Field("snapDuration", snapDuration);
}

}  // namespace engine::ui
