/*
 * Drags the content of a 600 × 400 window and checks three behaviours: a table that recycles its
 * rows, plain scrolling that stops at the edges, and pages that snap. MakeScroll builds the shared
 * window, and each test then adds its own component or reshapes the content. Drags are given in
 * canvas units and move the content by the same distance, until an edge or a snap steps in. Frames
 * run after a drag where inertia or snapping needs time to settle.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/ui/ScrollRect.h"
#include "tests/ui/UiFixture.h"

using namespace engine;
using namespace engine::ui;

namespace {

class ScrollTest : public ui_test::UiTest {
 protected:
  // A 600 × 400 window on a content child.
  ScrollRect* MakeScroll(GameObject* canvas) {
    // The image fills the window, so a drag has something to hit even where the content is empty.
    Image* view = MakeImage("View", canvas, {0, 0}, {600, 400});
    view->gameObject()->AddComponent<RectMask2D>();
    GameObject* content = MakeElement("Content", view->gameObject(), {0, 0}, {600, 400});
    auto* s = view->gameObject()->AddComponent<ScrollRect>();
    s->content = content->GetComponent<RectTransform>();
    return s;
  }
};

TEST_F(ScrollTest, TableViewsKeepOnlyVisibleRowsAndReuseThem) {
  GameObject* canvas = MakeCanvas("Canvas", 1);
  ScrollRect* scroll = MakeScroll(canvas);
  Image* row = MakeImage("Row", scroll->content->gameObject(), {0, 0}, {600, 100});
  // Without inertia the content stops when the pointer is released, so ten drags of 300 units add
  // up to a known offset.
  scroll->inertia = false;
  auto* table = scroll->gameObject()->AddComponent<TableView>();
  table->cellTemplate = row->gameObject();
  // The template is itself a child of the content; inactive, it does not show up as an extra row.
  row->gameObject()->SetActive(false);
  table->cellHeight = 100;
  std::map<GameObject*, int> shown;
  // A reused cell is reported again with its new index, so the map holds the latest row for each
  // cell object.
  table->onCellUpdate.Add([&](GameObject* cell, int index) { shown[cell] = index; });

  table->ReloadData(100);
  EXPECT_EQ(table->visibleCellCount(), 5);  // rows 0..4 touch the 400-unit window
  EXPECT_EQ(table->CellAt(0)->GetComponent<RectTransform>()->anchoredPosition(), Vector2(0, 0));

  // Scroll down by dragging the content up, a little at a time.
  for (int i = 0; i < 10; ++i) Drag({0, -150}, {0, 150});
  const float top = scroll->content->anchoredPosition().y;
  EXPECT_NEAR(top, 3000.0f, 60.0f);
  // The drags pass about 30 rows, yet at most 7 cells may exist: rows that leave the window must
  // be handed to those coming in.
  EXPECT_LE(table->createdCellCount(), 7);
  // The row at the top edge. Truncation handles an offset that is not a whole row: 2950 gives row
  // 29, 3000 gives row 30.
  const int first = static_cast<int>(top / 100);
  ASSERT_NE(table->CellAt(first), nullptr);
  EXPECT_EQ(shown[table->CellAt(first)], first);
  EXPECT_EQ(table->CellAt(first)->GetComponent<RectTransform>()->anchoredPosition().y, -100.0f * first);
  EXPECT_EQ(table->CellAt(0), nullptr);

  // Fewer rows than the window holds: the list is back at the top and shows them all.
  table->ReloadData(3);
  // Three rows are 300 units high in a window of 400, so there is nothing to scroll and the old
  // offset of about 3000 must be dropped.
  EXPECT_EQ(scroll->content->anchoredPosition().y, 0.0f);
  EXPECT_EQ(table->visibleCellCount(), 3);
}

TEST_F(ScrollTest, ScrollingStopsAtTheContentEdges) {
  GameObject* canvas = MakeCanvas("Canvas", 1);
  ScrollRect* scroll = MakeScroll(canvas);
  auto* content = scroll->content.get();
  // Hangs the content from the window's top edge, so that an anchored y of 0 means scrolled to the
  // top. At 1000 units high it can move 1000 - 400 = 600.
  content->setAnchorMin({0, 1});
  content->setAnchorMax({1, 1});
  content->setPivot({0.5f, 1});
  content->setSizeDelta({0, 1000});
  Drag({0, 0}, {0, -300});  // pulling down at the top
  EXPECT_EQ(content->anchoredPosition().y, 0.0f);
  // The normalized position runs from 1 at the top to 0 at the bottom, the opposite way to the
  // anchored y.
  EXPECT_EQ(scroll->verticalNormalizedPosition(), 1.0f);
  Drag({0, -150}, {0, 150});
  Drag({0, -150}, {0, 150});
  Drag({0, -150}, {0, 150});
  Frames(60);  // inertia runs out against the edge
  // Three drags of 300 ask for 900, but the range ends at 600.
  EXPECT_EQ(content->anchoredPosition().y, 600.0f);
  EXPECT_EQ(scroll->verticalNormalizedPosition(), 0.0f);
}

TEST_F(ScrollTest, PageViewsSnapToAPage) {
  GameObject* canvas = MakeCanvas("Canvas", 1);
  ScrollRect* scroll = MakeScroll(canvas);
  for (int i = 0; i < 3; ++i) MakeImage("Page", scroll->content->gameObject(), {0, 0}, {10, 10});
  auto* pages = scroll->gameObject()->AddComponent<PageView>();
  std::vector<int> changes;
  // Added before the first frame, so a report of the starting page would end up in the list as
  // well.
  pages->onPageChanged.Add([&](int p) { changes.push_back(p); });
  // Gives the page view a frame to lay out its pages. Each page takes the window's width whatever
  // the child's own size: 3 × 600 = 1800.
  Frames(1);
  EXPECT_EQ(pages->pageCount(), 3);
  EXPECT_EQ(scroll->content->rect().width, 1800.0f);

  Drag({200, 0}, {0, 0});  // a third of a page to the left: next page
  Frames(30);
  EXPECT_EQ(pages->currentPage(), 1);
  // Page p rests at x = -600 · p.
  EXPECT_NEAR(scroll->content->anchoredPosition().x, -600.0f, 0.5f);

  Drag({0, 0}, {-60, 0});  // a tenth: springs back
  Frames(30);
  EXPECT_EQ(pages->currentPage(), 1);
  EXPECT_NEAR(scroll->content->anchoredPosition().x, -600.0f, 0.5f);

  Drag({0, 0}, {-250, 0});
  Frames(30);
  Drag({0, 0}, {-250, 0});  // no page beyond the last
  Frames(30);
  EXPECT_EQ(pages->currentPage(), 2);
  EXPECT_NEAR(scroll->content->anchoredPosition().x, -1200.0f, 0.5f);
  // Neither the drag that sprang back nor the one past the last page is reported, since the page
  // did not change.
  EXPECT_EQ(changes, (std::vector<int>{1, 2}));
}

}  // namespace
