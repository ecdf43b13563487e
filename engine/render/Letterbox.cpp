#include "engine/render/Letterbox.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
constexpr long kShapeWidth = 9, kShapeHeight = 16;  // 1080 x 1920
}

PictureRect FitPicture(int drawableWidth, int drawableHeight) {
  const long w = std::max(1, drawableWidth), h = std::max(1, drawableHeight);
  PictureRect r;
  if (w * kShapeHeight > h * kShapeWidth) {
    // Wider than portrait: bars left and right.
    r.height = static_cast<int>(h);
    r.width = static_cast<int>(std::max(1L, (h * kShapeWidth + kShapeHeight / 2) / kShapeHeight));
    r.x = static_cast<int>((w - r.width) / 2);
  } else {
    r.width = static_cast<int>(w);
    r.height = static_cast<int>(std::max(1L, (w * kShapeHeight + kShapeWidth / 2) / kShapeWidth));
    r.y = static_cast<int>((h - r.height) / 2);
  }
  return r;
}

Vector2 DrawableToPicture(const PictureRect& picture, int drawableHeight, Vector2 point, bool* inside) {
  const float x = point.x - static_cast<float>(picture.x);
  const float yUp = static_cast<float>(drawableHeight) - point.y - static_cast<float>(picture.y);
  // Window rows 0..h-1 count down from the top, so flipped they run from h down to 1.
  if (inside) *inside = x >= 0.0f && x < picture.width && yUp > 0.0f && yUp <= picture.height;
  return {x, yUp};
}

}  // namespace engine
