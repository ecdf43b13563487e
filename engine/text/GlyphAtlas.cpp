/*
 * Packs glyph bitmaps into pages and remembers where each went, keyed by face, glyph and pixel
 * size. Get looks the key up and renders on a miss; Add asks Place for room on the newest page,
 * opens another page when there is none, copies the pixels and stores the coordinates. pages_ and
 * states_ grow together, so their last entries describe the same page.
 */
#include "engine/text/GlyphAtlas.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

GlyphAtlas::GlyphAtlas(int pageSize, int padding)
    : pageSize_(std::clamp(pageSize, 16, 8192)), padding_(std::clamp(padding, 0, 8)) {}

uint64_t GlyphAtlas::Key(const Font& font, uint32_t glyph, int pixelSize) {
  // Face id from bit 44 up, size in the 12 bits below, glyph in the low 32.
  return (static_cast<uint64_t>(font.id()) << 44) | (static_cast<uint64_t>(pixelSize & 0xFFF) << 32) | glyph;
}

const AtlasGlyph* GlyphAtlas::Find(uint64_t key) const {
  auto it = glyphs_.find(key);
  return it == glyphs_.end() ? nullptr : &it->second;
}

const AtlasGlyph& GlyphAtlas::Get(const Font& font, uint32_t glyph, int pixelSize) {
  const uint64_t key = Key(font, glyph, pixelSize);
  if (const AtlasGlyph* g = Find(key)) return *g;
  return Add(key, font.Render(glyph, pixelSize));
}

bool GlyphAtlas::Place(PageState& ps, int w, int h, int& outX, int& outY) {
  // The lowest shelf that is tall enough but not wastefully so.
  Shelf* best = nullptr;
  // For a height of 20 this takes shelves from 20 to 32 high, which limits the space wasted above
  // the glyph.
  for (auto& s : ps.shelves)
    if (s.height >= h && s.height <= h + h / 2 + 2 && s.x + w <= pageSize_ && (!best || s.height < best->height))
      best = &s;
  if (!best) {
    if (ps.nextY + h > pageSize_ || w > pageSize_) return false;
    ps.shelves.push_back({ps.nextY, h, 0});
    ps.nextY += h;
    best = &ps.shelves.back();
  }
  outX = best->x;
  outY = best->y;
  best->x += w;
  return true;
}

const AtlasGlyph& GlyphAtlas::Add(uint64_t key, const GlyphBitmap& bitmap) {
  AtlasGlyph g;
  g.bearingX = bitmap.bearingX;
  g.bearingY = bitmap.bearingY;
  if (bitmap.width > 0 && bitmap.height > 0) {
    const int w = bitmap.width + 2 * padding_, h = bitmap.height + 2 * padding_;
    if (w > pageSize_ || h > pageSize_) {
      Log::Warning("text: glyph of " + std::to_string(bitmap.width) + "x" + std::to_string(bitmap.height) +
                   " px does not fit an atlas page of " + std::to_string(pageSize_) + " px");
      // Stored as an empty glyph, so later lookups find it and do not render or warn again.
      return glyphs_[key] = g;
    }
    int x = 0, y = 0;
    bool placed = !states_.empty() && Place(states_.back(), w, h, x, y);
    if (!placed) {
      pages_.push_back({std::vector<uint8_t>(static_cast<size_t>(pageSize_) * pageSize_, 0), 0});
      states_.emplace_back();
      // Cannot fail: the size was checked against an empty page above.
      Place(states_.back(), w, h, x, y);
    }
    Page& page = pages_.back();
    g.page = static_cast<int>(pages_.size()) - 1;
    g.x = x + padding_;
    g.y = y + padding_;
    g.width = bitmap.width;
    g.height = bitmap.height;
    for (int row = 0; row < bitmap.height; ++row)
      std::copy_n(bitmap.pixels.begin() + static_cast<ptrdiff_t>(row) * bitmap.width, bitmap.width,
                  page.pixels.begin() + static_cast<ptrdiff_t>(g.y + row) * pageSize_ + g.x);
    const float inv = 1.0f / static_cast<float>(pageSize_);
    g.uvMin = {g.x * inv, g.y * inv};
    g.uvMax = {(g.x + g.width) * inv, (g.y + g.height) * inv};
    page.version = ++version_;
  }
  // References into the map survive later insertions and end with Clear.
  return glyphs_[key] = g;
}

void GlyphAtlas::Clear() {
  pages_.clear();
  states_.clear();
  glyphs_.clear();
  ++version_;
  ++generation_;
}

}  // namespace engine
