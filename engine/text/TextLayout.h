#pragma once
// Lays a UTF-8 text out in a rectangle: colour tags, bidirectional ordering (FriBidi),
// shaping (HarfBuzz: joined Arabic forms, ligatures, marks), word wrapping (CJK may break
// between characters), alignment, line spacing and best fit. The result is one quad per
// visible glyph plus the lines' start indices.
//
// Coordinates are the rectangle's: x to the right, y up, origin at the rect's bottom-left
// corner. Character indices count code points of the text as given (tags included), so a
// caller can cut the source text at a line start.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace engine {

class Font;
class GlyphAtlas;

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

/// How characters are ordered on a line.
enum class TextDirection {
  Auto,         // logical text; the paragraph direction follows its first strong character
  LeftToRight,  // logical text in a left-to-right paragraph
  RightToLeft,  // logical text in a right-to-left paragraph
  Visual,       // already in display order (pre-shaped text): drawn left to right as it stands
};

struct TextSettings {
  std::shared_ptr<Font> font;
  float fontSize = 32.0f;  // pixels per em
  float lineSpacing = 1.0f;  // multiple of the font's line height
  float width = 0.0f;  // the rect; 0 width means no wrapping limit
  float height = 0.0f;
  HorizontalAlign horizontal = HorizontalAlign::Left;
  VerticalAlign vertical = VerticalAlign::Top;
  bool wrap = true;
  bool richText = true;
  TextDirection direction = TextDirection::Auto;
  Color color = Color::white();
  /// Takes the largest size in [minSize, maxSize] whose wrapped text fits the rect.
  bool bestFit = false;
  int minSize = 10;
  int maxSize = 40;

  bool operator==(const TextSettings&) const = default;
};

struct GlyphQuad {
  Vector2 min{0.0f}, max{0.0f};  // position in the rect (y up)
  Vector2 uvMin{0.0f}, uvMax{0.0f};  // atlas coordinates of the top-left and bottom-right corners
  int page = -1;
  Color color;
  uint32_t glyph = 0;  // glyph index in its face
  const Font* face = nullptr;
  int charIndex = 0;  // first code point of the glyph's cluster in the source text
  int line = 0;
};

struct TextLine {
  int startCharIdx = 0;  // code point index in the source text
  int startByte = 0;  // byte offset of the same character
  float top = 0.0f;  // y of the line's top edge
  float baseline = 0.0f;
  float height = 0.0f;
  float width = 0.0f;  // advance of the visible characters
};

struct TextLayoutResult {
  std::vector<GlyphQuad> quads;
  std::vector<TextLine> lines;
  float fontSize = 0.0f;  // the size used (best fit picks its own)
  float textWidth = 0.0f;  // widest line
  float textHeight = 0.0f;  // all lines
  int characterCount = 0;  // code points in the source text
};

/// A colour span of the visible text: characters [start, end) (code points of the source text).
struct ColorSpan {
  int start = 0;
  int end = 0;
  Color color;
};

class TextLayout {
 public:
  TextLayout();
  ~TextLayout();
  TextLayout(TextLayout&&) noexcept;
  TextLayout& operator=(TextLayout&&) noexcept;

  /// Lays the text out; the previous result when neither text, settings nor atlas changed.
  /// Without an atlas only positions are computed (no quads' uv, nothing rendered).
  const TextLayoutResult& Build(const std::string& text, const TextSettings& settings, GlyphAtlas* atlas = nullptr);
  const TextLayoutResult& result() const { return result_; }

  /// One-off layout without caching.
  static TextLayoutResult Layout(const std::string& text, const TextSettings& settings, GlyphAtlas* atlas = nullptr);

  /// The colour tags of a text and the text without them.
  static std::string StripTags(const std::string& text, std::vector<ColorSpan>* spans = nullptr,
                               const Color& baseColor = Color::white());

 private:
  std::string text_;
  TextSettings settings_;
  GlyphAtlas* atlas_ = nullptr;
  uint64_t atlasGeneration_ = 0;
  bool valid_ = false;
  TextLayoutResult result_;
};

}  // namespace engine
