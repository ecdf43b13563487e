#pragma once
// Draws a laid-out text into an RGBA picture on the CPU and writes it as PNG: for looking at
// what the shaper and the atlas produce without a renderer.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/TextLayout.h"

namespace engine {

struct TextImage {
  int width = 0, height = 0;
  std::vector<uint8_t> rgba;  // top row first

  TextImage(int w, int h, const Color& background);
  /// Blends the quads in, with the rect's bottom-left corner at picture pixel (x, y from the top-left: y is the rect's top).
  void Draw(const TextLayoutResult& layout, const GlyphAtlas& atlas, int x = 0, int y = 0, float rectHeight = -1);
  /// An outline of a rectangle (picture pixels, top-left origin).
  void Frame(int x, int y, int w, int h, const Color& color);
  bool WritePng(const std::string& path) const;
};

}  // namespace engine
