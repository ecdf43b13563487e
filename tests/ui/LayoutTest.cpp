/*
 * Checks where RectTransform and CanvasScaler put things, by reading positions and sizes without
 * drawing a frame. An element's size is its parent's size times the anchor span, plus sizeDelta;
 * its pivot sits at the anchor point plus the anchored position. The scaler sets the canvas width
 * to 1080 units and lets the height follow the screen. Some tests change the global screen size,
 * which the fixture's constructor sets again for the next test.
 */
#include <gtest/gtest.h>

#include "tests/ui/UiFixture.h"

using namespace engine;
using namespace engine::ui;

namespace {

class LayoutTest : public ui_test::UiTest {};

TEST_F(LayoutTest, AnchorsPivotAndSizePlaceTheElementInItsParent) {
  struct Case {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchored, sizeDelta;
    // Local position is the child's pivot measured from the parent's pivot. For the top-left case
    // the anchor is at (-200, 100), and adding (5, -5) gives (-195, 95). For the stretched case
    // the size is 400 - 40 by 200 - 20, so 360 × 180.
    Vector2 expectLocal, expectSize;
  };
  // Parent: 400 × 200, pivot at its centre, so its rect runs from (-200, -100) to (200, 100).
  const Case cases[] = {
      {"centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {10, 20}, {50, 60}, {10, 20}, {50, 60}},
      {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {5, -5}, {50, 60}, {-195, 95}, {50, 60}},
      {"bottom-right, pivot bottom-right", {1, 0}, {1, 0}, {1, 0}, {0, 0}, {50, 60}, {200, -100}, {50, 60}},
      {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -20}, {0, 0}, {360, 180}},
      {"stretched across the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 80}, {0, 100}, {400, 80}},
  };
  GameObject* canvas = MakeCanvas("Canvas", 1);
  GameObject* parent = MakeElement("Parent", canvas, {0, 0}, {400, 200});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* child = MakeElement("Child", parent, {0, 0}, {0, 0});
    auto* rt = child->GetComponent<RectTransform>();
    rt->setAnchorMin(c.anchorMin);
    rt->setAnchorMax(c.anchorMax);
    rt->setPivot(c.pivot);
    rt->setSizeDelta(c.sizeDelta);
    rt->setAnchoredPosition(c.anchored);
    // Read straight after the setters with no Rebuild between, so the setters themselves must keep
    // position and size up to date.
    Vector3 local = child->transform()->localPosition();
    EXPECT_NEAR(local.x, c.expectLocal.x, 1e-3f);
    EXPECT_NEAR(local.y, c.expectLocal.y, 1e-3f);
    EXPECT_NEAR(rt->size().x, c.expectSize.x, 1e-3f);
    EXPECT_NEAR(rt->size().y, c.expectSize.y, 1e-3f);
    Object::DestroyImmediate(child);
  }
}

TEST_F(LayoutTest, StretchedElementsFollowTheScreenSize) {
  GameObject* canvas = MakeCanvas("Canvas", 1);
  GameObject* bar = MakeElement("Bar", canvas, {0, 0}, {0, 100});
  auto* rt = bar->GetComponent<RectTransform>();
  rt->setAnchorMin({0, 1});
  rt->setAnchorMax({1, 1});
  rt->setPivot({0.5f, 1});
  // With anchors spanning the full width and a sizeDelta of 0 across, the bar is as wide as the
  // canvas. Its pivot is on the top edge, half of 1920 above the centre.
  canvas->GetComponent<Canvas>()->Rebuild(false);
  // 540 × 960 is half the reference: the canvas is 1080 × 1920 units.
  EXPECT_FLOAT_EQ(rt->size().x, 1080.0f);
  EXPECT_FLOAT_EQ(bar->transform()->localPosition().y, 960.0f);

  // A taller phone: the width still matches, the canvas grows in height.
  Screen::SetSize(540, 1200);
  // The scale stays 540 / 1080 = 0.5, so the height is 1200 / 0.5 = 2400 units and the top edge
  // moves to 1200. The rebuild carries the new size down to the bar.
  canvas->GetComponent<Canvas>()->Rebuild(false);
  EXPECT_FLOAT_EQ(rt->size().x, 1080.0f);
  EXPECT_FLOAT_EQ(bar->transform()->localPosition().y, 1200.0f);
}

TEST_F(LayoutTest, MovingTheTransformMovesTheAnchoredPosition) {
  GameObject* canvas = MakeCanvas("Canvas", 1);
  GameObject* e = MakeElement("E", canvas, {100, 50}, {10, 10});
  auto* rt = e->GetComponent<RectTransform>();
  rt->setAnchorMin({0, 0});
  rt->setAnchorMax({0, 0});
  // Taken after the anchors are set, because moving them from the centre to the corner moves the
  // element as well.
  const Vector3 before = e->transform()->localPosition();
  e->transform()->setLocalPosition(before + Vector3(30, -20, 0));
  // The anchor change keeps the anchored position at (100, 50), and the move adds (30, -20).
  EXPECT_EQ(rt->anchoredPosition(), Vector2(130, 30));
  // Works the position out again from the anchors. If the move had not been written back to the
  // anchored position, the element would jump to its old place here.
  rt->ApplyLayout();
  EXPECT_EQ(e->transform()->localPosition(), before + Vector3(30, -20, 0));
}

TEST_F(LayoutTest, ScalerMatchesTheReferenceWidth) {
  struct Case {
    int w, h;
    float scale;
    Vector2 canvas;
  };
  // The scale is width / 1080 and the canvas height is screen height / scale: 720 gives 2/3, and
  // 1280 / (2/3) = 1920.
  const Case cases[] = {{540, 960, 0.5f, {1080, 1920}}, {1080, 2400, 1.0f, {1080, 2400}}, {720, 1280, 2.0f / 3.0f, {1080, 1920}}};
  GameObject* canvasObject = MakeCanvas("Canvas", 1);
  auto* canvas = canvasObject->GetComponent<Canvas>();
  for (const Case& c : cases) {
    Screen::SetSize(c.w, c.h);
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-5f);
    EXPECT_NEAR(canvas->canvasSize().x, c.canvas.x, 0.01f);
    EXPECT_NEAR(canvas->canvasSize().y, c.canvas.y, 0.01f);
    // There and back must give the same point at each scale; an off-centre point with unequal
    // coordinates would expose a swapped axis or a lost offset.
    Vector2 p = canvas->ScreenToCanvas(canvas->CanvasToScreen({123, -45}));
    EXPECT_NEAR(p.x, 123, 1e-3f);
    EXPECT_NEAR(p.y, -45, 1e-3f);
  }
}

}  // namespace
