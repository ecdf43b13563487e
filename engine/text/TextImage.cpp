/*
 * Composites laid-out glyphs on the CPU: each quad's texture coordinates are turned back into
 * atlas pixels, and their coverage is blended over the picture at the quad's position. Layout has
 * y growing upward while the picture has its first row on top, so Draw flips the vertical axis.
 * Draw and Frame clip per pixel, so content may reach past the edges.
 */
#include "engine/text/TextImage.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace engine {

TextImage::TextImage(int w, int h, const Color& background) : width(std::max(w, 1)), height(std::max(h, 1)) {
  rgba.resize(static_cast<size_t>(width) * height * 4);
  const uint32_t c = background.ToRGBA32();
  for (size_t i = 0; i < rgba.size(); i += 4) {
    rgba[i] = static_cast<uint8_t>(c >> 24);
    rgba[i + 1] = static_cast<uint8_t>(c >> 16);
    rgba[i + 2] = static_cast<uint8_t>(c >> 8);
    rgba[i + 3] = static_cast<uint8_t>(c);
  }
}

void TextImage::Draw(const TextLayoutResult& layout, const GlyphAtlas& atlas, int ox, int oy, float rectHeight) {
  // A negative rectHeight stands for the picture's own height.
  const float h = rectHeight >= 0 ? rectHeight : static_cast<float>(height);
  const int ps = atlas.pageSize();
  for (const GlyphQuad& q : layout.quads) {
    if (q.page < 0 || q.page >= atlas.pageCount()) continue;
    const auto& page = atlas.page(q.page).pixels;
    const int qx = ox + static_cast<int>(std::floor(q.min.x + 0.5f));
    // The quad's top edge is measured from the rect's bottom: with h 100 and max.y 90 it lands 10
    // rows below oy.
    const int qy = oy + static_cast<int>(std::floor(h - q.max.y + 0.5f));
    const int ax = static_cast<int>(std::lround(q.uvMin.x * ps)), ay = static_cast<int>(std::lround(q.uvMin.y * ps));
    const int gw = static_cast<int>(std::lround((q.uvMax.x - q.uvMin.x) * ps));
    const int gh = static_cast<int>(std::lround((q.uvMax.y - q.uvMin.y) * ps));
    for (int y = 0; y < gh; ++y) {
      const int py = qy + y;
      if (py < 0 || py >= height) continue;
      for (int x = 0; x < gw; ++x) {
        const int px = qx + x;
        if (px < 0 || px >= width) continue;
        // Coverage times the colour's alpha, so a half covered pixel of a half transparent colour
        // weighs about a quarter.
        const float a = page[static_cast<size_t>(ay + y) * ps + ax + x] / 255.0f * q.color.a;
        uint8_t* d = &rgba[(static_cast<size_t>(py) * width + px) * 4];
        const float src[3] = {q.color.r, q.color.g, q.color.b};
        for (int k = 0; k < 3; ++k)
          d[k] = static_cast<uint8_t>(std::clamp(src[k] * 255.0f * a + d[k] * (1.0f - a), 0.0f, 255.0f));
        // Alpha accumulates like the colours, so drawing on a transparent background yields a
        // picture with its own transparency.
        d[3] = static_cast<uint8_t>(std::clamp(a * 255.0f + d[3] * (1.0f - a), 0.0f, 255.0f));
      }
    }
  }
}

void TextImage::Frame(int x, int y, int w, int h, const Color& color) {
  const uint32_t c = color.ToRGBA32();
  auto put = [&](int px, int py) {
    if (px < 0 || py < 0 || px >= width || py >= height) return;
    uint8_t* d = &rgba[(static_cast<size_t>(py) * width + px) * 4];
    d[0] = static_cast<uint8_t>(c >> 24);
    d[1] = static_cast<uint8_t>(c >> 16);
    d[2] = static_cast<uint8_t>(c >> 8);
    d[3] = static_cast<uint8_t>(c);
  };
  // Corners are written twice, which does no harm as put overwrites instead of blending.
  for (int i = 0; i < w; ++i) put(x + i, y), put(x + i, y + h - 1);
  for (int i = 0; i < h; ++i) put(x, y + i), put(x + w - 1, y + i);
}

bool TextImage::WritePng(const std::string& path) const {
  if (stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4) == 0) {
    Log::Error("text image " + path + ": cannot be written");
    return false;
  }
  return true;
}

}  // namespace engine
