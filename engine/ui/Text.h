#pragma once
// Texts: shaped, bidirectional, wrapped text with colour tags, laid out in the rect through
// engine/text. Glyphs are rasterised at the screen's pixel size (canvas size × scale), so they
// stay sharp whatever the window size; all texts share one glyph atlas.

#include <memory>
#include <string>
#include <vector>

#include "engine/text/TextLayout.h"
#include "engine/ui/Graphic.h"

namespace engine {
class Font;
class FontLibrary;
class GlyphAtlas;
}  // namespace engine

namespace engine::ui {

enum class TextAnchor {
  UpperLeft = 0,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight
};
enum class HorizontalWrapMode { Wrap = 0, Overflow = 1 };

class Text : public Script<Text, Graphic> {
 public:
  Text() = default;
  // The cached layout is not copied: a copy lays itself out on first use.
  Text(const Text& o);

  const std::string& text() const { return text_; }
  virtual void setText(const std::string& t) { text_ = t; }

  /// The face: set directly, or by name from the fonts folder ("" is the Latin default).
  const std::shared_ptr<Font>& font() const;
  void setFont(std::shared_ptr<Font> f) { font_ = std::move(f); }
  const std::string& fontName() const { return fontName_; }
  void setFontName(const std::string& name);

  int fontSize = 40;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool supportRichText = true;
  HorizontalWrapMode horizontalOverflow = HorizontalWrapMode::Wrap;
  float lineSpacing = 1.0f;
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 10;
  int resizeTextMaxSize = 40;
  TextDirection direction = TextDirection::Auto;
  /// A copy of the glyphs drawn under them, offset and in this colour, so that a text floating
  /// over the scene reads on any ground; none while its alpha is 0.
  Color shadowColor{0.0f, 0.0f, 0.0f, 0.0f};
  Vector2 shadowDistance{4.0f, -4.0f};  // canvas units

  /// The layout in canvas units for the current rect (lines, their start indices, size).
  const TextLayoutResult& Layout(float pixelScale = 1.0f);
  /// Size of the laid-out text in canvas units.
  float preferredWidth();
  float preferredHeight();

  void PopulateMesh(UIMesh& mesh, float pixelScale) override;
  UITexture mainTexture() const override;
  void Reflect(FieldVisitor& v) override;

  static FontLibrary& fontLibrary();
  static GlyphAtlas& atlas();

 private:
  TextSettings Settings(float pixelScale) const;

  std::string text_;
  std::string fontName_;
  mutable std::shared_ptr<Font> font_;
  TextLayout layout_;
  float layoutScale_ = 1.0f;
  int page_ = -1;
};

}  // namespace engine::ui

template <>
struct engine::EnumNames<engine::ui::TextAnchor> {
  using A = engine::ui::TextAnchor;
  static constexpr EnumName<A> values[] = {
      {"UpperLeft", A::UpperLeft},       {"UpperCenter", A::UpperCenter},   {"UpperRight", A::UpperRight},
      {"MiddleLeft", A::MiddleLeft},     {"MiddleCenter", A::MiddleCenter}, {"MiddleRight", A::MiddleRight},
      {"LowerLeft", A::LowerLeft},       {"LowerCenter", A::LowerCenter},   {"LowerRight", A::LowerRight}};
};
template <>
struct engine::EnumNames<engine::ui::HorizontalWrapMode> {
  using W = engine::ui::HorizontalWrapMode;
  static constexpr EnumName<W> values[] = {{"Wrap", W::Wrap}, {"Overflow", W::Overflow}};
};
template <>
struct engine::EnumNames<engine::TextDirection> {
  using D = engine::TextDirection;
  static constexpr EnumName<D> values[] = {
      {"Auto", D::Auto}, {"LeftToRight", D::LeftToRight}, {"RightToLeft", D::RightToLeft}, {"Visual", D::Visual}};
};
