#pragma once
// A font face read from a font file. Shaping works in font units and is independent of size;
// glyph bitmaps are rendered at whatever pixel size a layout asks for. A face may name a
// fallback face that supplies the characters it lacks (Latin beside Arabic, say).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace engine {

/// One rendered glyph: 8-bit coverage, row-major, top row first.
struct GlyphBitmap {
  int width = 0;
  int height = 0;
  int bearingX = 0;  // pixels from the pen to the left edge
  int bearingY = 0;  // pixels from the baseline up to the top edge
  std::vector<uint8_t> pixels;
};

class Font {
 public:
  /// Loads face `faceIndex` of a font file; none and one error line if it cannot be read.
  static std::shared_ptr<Font> Load(const std::filesystem::path& file, int faceIndex = 0, int defaultSize = 32);

  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& familyName() const;
  const std::filesystem::path& file() const { return file_; }
  int faceIndex() const { return faceIndex_; }
  /// The pixel size texts use when they ask for none.
  int defaultSize() const { return defaultSize_; }
  void setDefaultSize(int px) { defaultSize_ = px > 0 ? px : 1; }
  /// A unique number for atlas keys.
  uint32_t id() const { return id_; }

  int unitsPerEm() const;
  /// Metrics in font units (ascender positive, descender negative).
  int ascender() const;
  int descender() const;
  int lineGap() const;

  bool HasCharacter(char32_t c) const;
  uint32_t GlyphIndex(char32_t c) const;

  /// The face used for characters this one lacks; chains are followed.
  const std::shared_ptr<Font>& fallback() const { return fallback_; }
  void setFallback(std::shared_ptr<Font> f);
  /// This face or the first in the fallback chain that has the character (this one if none has).
  const Font* FaceFor(char32_t c) const;

  /// Renders a glyph at a pixel size; an empty bitmap for blank glyphs or on failure.
  GlyphBitmap Render(uint32_t glyph, int pixelSize) const;

  struct Impl;
  Impl& impl() const { return *impl_; }

 private:
  Font() = default;
  std::unique_ptr<Impl> impl_;
  std::filesystem::path file_;
  int faceIndex_ = 0;
  int defaultSize_ = 32;
  uint32_t id_ = 0;
  std::shared_ptr<Font> fallback_;
};

}  // namespace engine
