#pragma once
// Rendered glyphs packed into single-channel (coverage) pages on the CPU. Rows of similar
// height are filled left to right ("shelves"); a full page starts a new one, so placed glyphs
// never move and their texture coordinates stay valid. The renderer uploads a page again
// whenever version() has changed since its last upload.

#include <cstdint>
#include <functional>
#include <unordered_map>
#include <vector>

#include "engine/core/Math.h"
#include "engine/text/Font.h"

namespace engine {

struct AtlasGlyph {
  int page = -1;
  int x = 0, y = 0, width = 0, height = 0;  // pixel rect in the page (top-left origin)
  int bearingX = 0, bearingY = 0;
  Vector2 uvMin{0.0f}, uvMax{0.0f};  // v grows downward, as the rows are stored
  bool empty() const { return width == 0 || height == 0; }
};

class GlyphAtlas {
 public:
  explicit GlyphAtlas(int pageSize = 1024, int padding = 1);

  struct Page {
    std::vector<uint8_t> pixels;  // pageSize × pageSize coverage bytes, top row first
    uint64_t version = 0;
  };

  int pageSize() const { return pageSize_; }
  int pageCount() const { return static_cast<int>(pages_.size()); }
  const Page& page(int i) const { return pages_[static_cast<size_t>(i)]; }
  /// Bumped each time pixels change in any page.
  uint64_t version() const { return version_; }
  /// Bumped by Clear: texture coordinates handed out before are void.
  uint64_t generation() const { return generation_; }
  size_t glyphCount() const { return glyphs_.size(); }

  /// The glyph of a face at a pixel size, rendered and packed on first use.
  const AtlasGlyph& Get(const Font& font, uint32_t glyph, int pixelSize);
  /// Packs an already rendered bitmap under a key; the stored glyph.
  const AtlasGlyph& Add(uint64_t key, const GlyphBitmap& bitmap);
  const AtlasGlyph* Find(uint64_t key) const;
  static uint64_t Key(const Font& font, uint32_t glyph, int pixelSize);

  /// Forgets every glyph and page (after a language change frees a large face, say).
  void Clear();

 private:
  struct Shelf {
    int y, height, x;
  };
  struct PageState {
    std::vector<Shelf> shelves;
    int nextY = 0;
  };
  bool Place(PageState& ps, int w, int h, int& outX, int& outY);

  int pageSize_;
  int padding_;
  std::vector<Page> pages_;
  std::vector<PageState> states_;
  std::unordered_map<uint64_t, AtlasGlyph> glyphs_;
  uint64_t version_ = 0;
  uint64_t generation_ = 0;
};

}  // namespace engine
