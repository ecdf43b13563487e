/*
 * Builds a row of page cells from a data source and slides the row sideways, at once or with a
 * tween. Pointer drags are converted to canvas units and go through begin, drag and end steps,
 * which share the start position and the summed movement. A page change sets pageIndex first, then
 * tells the listeners, then has the data source refresh the cell. LoadData has to run before
 * paging, since it sets the page width and makes the cells.
 */
#include "game/ui/garage/PageView.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"

CROSSWAY_REGISTER_COMPONENT(Korvane::PageView);

namespace Korvane {

int PageView::PageCount() const { return dataSource ? dataSource->NumberOfPages(const_cast<PageView&>(*this)) : 0; }

engine::GameObject* PageView::CellAt(int index) const {
  auto it = cells_.find(index);
  return it == cells_.end() ? nullptr : it->second.get();
}

engine::GameObject* PageView::DequeueCell() {
  while (!reuse_.empty()) {
    engine::Ref<engine::GameObject> cell = reuse_.front();
    reuse_.erase(reuse_.begin());
    if (!cell) continue;
    cell->SetActive(true);
    return cell.get();
  }
  return nullptr;
}

// The first call builds the cells; while cells exist, a later call only refreshes the current one.
// Nothing is built without both a data source and a strip.
void PageView::LoadData() {
  if (!dataSource || !content) return;
  if (!cells_.empty()) {
    if (engine::GameObject* cell = CellAt(pageIndex)) dataSource->PageCellActivated(cell, pageIndex);
    return;
  }
  const int count = PageCount();
  sizeX = dataSource->PageSize(*this).x;
  content->setSizeDelta({0.0f, content->sizeDelta().y});
  for (int i = 0; i < count; ++i) {
    engine::GameObject* cell = dataSource->CellForPage(*this, i);
    if (!cell) continue;
    cell->transform()->SetParent(content->transform(), false);
    cell->transform()->setLocalRotation(engine::Quat::identity);
    // With a width of 1000, pages 0, 1 and 2 sit at x 0, 1000 and 2000.
    if (auto* rt = cell->GetComponent<engine::ui::RectTransform>())
      rt->setAnchoredPosition({sizeX * static_cast<float>(i), rt->anchoredPosition().y});
    content->setSizeDelta(content->sizeDelta() + engine::Vector2(sizeX, 0.0f));
    cells_[i] = cell;
  }
  // A single page needs no dragging, so the view then stops being a raycast target.
  if (auto* graphic = GetComponent<engine::ui::Graphic>()) graphic->setRaycastTarget(count > 1);
  pageIndex = 0;
  content->setAnchoredPosition({0.0f, content->anchoredPosition().y});
  onPageIndexChanged.Invoke(0);
  Activate(0);
}

void PageView::Activate(int index) {
  if (engine::GameObject* cell = CellAt(index)) dataSource->PageCellActivated(cell, index);
}

void PageView::ToPageIndex(int index) {
  if (index < 0 || index >= PageCount()) return;
  // A turn still running would go on moving the strip after the jump.
  tween_.Kill();
  pageIndex = index;
  if (content) content->setAnchoredPosition({-sizeX * static_cast<float>(index), content->anchoredPosition().y});
  onPageIndexChanged.Invoke(index);
  Activate(index);
}

float PageView::CanvasScale() const {
  auto* canvas = GetComponentInParent<engine::ui::Canvas>();
  const float scale = canvas ? canvas->scaleFactor() : 1.0f;
  return scale > 0.0f ? scale : 1.0f;
}

void PageView::OnBeginDrag(engine::ui::PointerEventData&) { BeginDrag(); }
// At a canvas scale of 2, a pointer step of 50 becomes 25 units.
void PageView::OnDrag(engine::ui::PointerEventData& e) { Drag(e.delta.x / CanvasScale()); }
void PageView::OnEndDrag(engine::ui::PointerEventData&) { EndDrag(); }

void PageView::BeginDrag() {
  tween_.Kill();
  startX_ = content ? content->anchoredPosition().x : 0.0f;
  delta_ = 0.0f;
}

void PageView::Drag(float deltaX) {
  if (!content) return;
  if (pageIndex == 0 && deltaX > 0.0f) return;
  if (pageIndex == PageCount() - 1 && deltaX < 0.0f) return;
  // The total is held to one page width either way, however long the drag is.
  delta_ = std::clamp(delta_ + deltaX, -sizeX, sizeX);
  content->setAnchoredPosition({startX_ + delta_, content->anchoredPosition().y});
}

void PageView::EndDrag() {
  if (std::abs(delta_) > kTurnDistance) {
    // Dragging left (a negative total) goes forward: -150 on page 1 leads to page 2, and +150 to
    // page 0. The inner max keeps the upper bound at 0 when there are no pages, as std::clamp
    // needs its bounds in order.
    const int next = std::clamp(pageIndex + (delta_ > 0.0f ? -1 : 1), 0, std::max(0, PageCount() - 1));
    pageIndex = next;
    MoveTo(next);
    onPageIndexChanged.Invoke(next);
    Activate(next);
  } else if (delta_ != 0.0f) {
    MoveTo(pageIndex);
  }
  delta_ = 0.0f;
}

// Only slides the strip; the caller sets pageIndex and raises the event.
void PageView::MoveTo(int index) {
  if (!content) return;
  tween_.Kill();
  engine::Ref<engine::ui::RectTransform> strip(content.get());
  const engine::Vector2 end{-sizeX * static_cast<float>(index), content->anchoredPosition().y};
  tween_ = engine::Tweens::To([strip] { return strip ? strip->anchoredPosition() : engine::Vector2(0.0f); },
                              [strip](engine::Vector2 p) {
                                if (strip) strip->setAnchoredPosition(p);
                              },
                              end, kTurnSeconds, content.get());
}

void PageView::OnDestroy() { tween_.Kill(); }

void PageView::Reflect(engine::FieldVisitor& v) {
  v.Field("content", content);
  v.Field("sizeX", sizeX);
}

}  // namespace Korvane
