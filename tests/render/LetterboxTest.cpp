// The portrait picture in windows of every shape, and pointer points taken relative to it.

#include <gtest/gtest.h>

#include "engine/render/Letterbox.h"

namespace {

using engine::PictureRect;
using engine::Vector2;

TEST(LetterboxTest, ThePictureKeepsTheReferenceShapeCentredInAnyWindow) {
  const struct {
    int w, h;
    PictureRect expected;
  } cases[] = {
      {540, 960, {0, 0, 540, 960}},  // portrait: no bars
      {1080, 1920, {0, 0, 1080, 1920}},
      {900, 700, {253, 0, 394, 700}},   // landscape: 700 * 9 / 16 = 393.75 wide, bars left and right
      {1200, 600, {431, 0, 338, 600}},  // 337.5 rounds up
      {1920, 1080, {656, 0, 608, 1080}},
      {540, 1200, {0, 120, 540, 960}},  // taller than portrait: bars above and below
      {541, 960, {0, 0, 540, 960}},     // one pixel too wide: the picture stays exact
      {1, 1, {0, 0, 1, 1}},             // never an empty picture
  };
  for (const auto& c : cases) {
    const PictureRect r = engine::FitPicture(c.w, c.h);
    EXPECT_EQ(r, c.expected) << c.w << "x" << c.h << " gave " << r.x << "," << r.y << " " << r.width << "x" << r.height;
    EXPECT_LE(r.x + r.width, c.w);
    EXPECT_LE(r.y + r.height, c.h);
  }
}

TEST(LetterboxTest, PointsAreTakenFromThePictureWithYUpAndTheBarsAreOutside) {
  const PictureRect r = engine::FitPicture(900, 700);  // picture at x 253..647
  const struct {
    Vector2 window;  // y down from the window's top
    Vector2 picture;
    bool inside;
  } cases[] = {
      {{253, 699}, {0, 1}, true},        // the picture's bottom-left pixel
      {{646, 0}, {393, 700}, true},      // its top-right pixel
      {{647, 0}, {394, 700}, false},     // the first pixel of the right bar
      {{252, 699}, {-1, 1}, false},      // the last of the left bar
      {{450, 350}, {197, 350}, true},    // the middle
      {{100, 350}, {-153, 350}, false},  // the left bar
      {{800, 350}, {547, 350}, false},   // the right bar
  };
  for (const auto& c : cases) {
    bool inside = !c.inside;
    const Vector2 p = engine::DrawableToPicture(r, 700, c.window, &inside);
    EXPECT_FLOAT_EQ(p.x, c.picture.x) << c.window.x << "," << c.window.y;
    EXPECT_FLOAT_EQ(p.y, c.picture.y) << c.window.x << "," << c.window.y;
    EXPECT_EQ(inside, c.inside) << c.window.x << "," << c.window.y;
  }
}

}  // namespace
