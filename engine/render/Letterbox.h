#pragma once
// The game keeps its portrait picture in a window of any shape: the picture is the largest
// rectangle of the reference shape (1080x1920) centred in the drawable, bars fill the rest.

#include "engine/core/Math.h"

namespace engine {

struct PictureRect {
  int x = 0, y = 0;  // from the drawable's bottom-left corner, as GL counts
  int width = 1, height = 1;
  bool operator==(const PictureRect&) const = default;
};

/// The picture inside a drawable of that size.
PictureRect FitPicture(int drawableWidth, int drawableHeight);

/// A point of the drawable (pixels, y down from the top, as windows report it) in screen pixels
/// of the picture (y up from its bottom edge); `inside` says whether it falls on the picture.
Vector2 DrawableToPicture(const PictureRect& picture, int drawableHeight, Vector2 point, bool* inside = nullptr);

}  // namespace engine
