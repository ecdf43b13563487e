/*
 * Lays out a string at screen resolution and turns its glyphs into coloured quads in canvas units.
 * Settings scales the component's fields to pixels, Layout builds the glyphs into one atlas shared
 * by all texts, and PopulateMesh scales them back and adds shadows and colours. The preferred
 * sizes go through the same Layout, so measuring and drawing follow the same settings.
 */
#include "engine/ui/Text.h"

#include "engine/assets/Paths.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/ui/Canvas.h"

namespace engine::ui {

CROSSWAY_REGISTER_COMPONENT(Text);

namespace {
// Glyphs of untagged text come out in this colour and take the text's colour when drawn, so a
// colour change (a fade) never forces a new layout.
constexpr Color kBaseColorMark{0.123f, 0.456f, 0.789f, 1.0f};
}  // namespace

// A field added to the class must be added here too, or copies silently get its default. The
// layout, its scale and the atlas page are left out, so a copy builds its own.
Text::Text(const Text& o)
    : Script(o),
      fontSize(o.fontSize),
      alignment(o.alignment),
      supportRichText(o.supportRichText),
      horizontalOverflow(o.horizontalOverflow),
      lineSpacing(o.lineSpacing),
      resizeTextForBestFit(o.resizeTextForBestFit),
      resizeTextMinSize(o.resizeTextMinSize),
      resizeTextMaxSize(o.resizeTextMaxSize),
      direction(o.direction),
      shadowColor(o.shadowColor),
      shadowDistance(o.shadowDistance),
      text_(o.text_),
      fontName_(o.fontName_),
      font_(o.font_) {}

FontLibrary& Text::fontLibrary() {
  // Follows the assets folder (tests and tools point it elsewhere).
  static std::unique_ptr<FontLibrary> library;
  static std::filesystem::path dir;
  // A changed folder replaces the library, so don't keep the returned reference. Texts that
  // already hold a font keep it through their shared pointer.
  if (!library || dir != Paths::AssetsDir()) {
    dir = Paths::AssetsDir();
    library = std::make_unique<FontLibrary>(dir / "Font");
  }
  return *library;
}

GlyphAtlas& Text::atlas() {
  static GlyphAtlas atlas(2048, 2);
  return atlas;
}

const std::shared_ptr<Font>& Text::font() const {
  // Looked up on first use and then kept; an empty result is looked up again next time.
  if (!font_) font_ = fontName_.empty() ? fontLibrary().Default() : fontLibrary().Get(fontName_);
  return font_;
}

void Text::setFontName(const std::string& name) {
  fontName_ = name;
  font_.reset();
}

void Text::Reflect(FieldVisitor& v) {
  Graphic::Reflect(v);
  v.Field("text", text_);
  v.Field("font", fontName_);
  v.Field("fontSize", fontSize);
  v.Field("alignment", alignment);
  v.Field("supportRichText", supportRichText);
  v.Field("horizontalOverflow", horizontalOverflow);
  v.Field("lineSpacing", lineSpacing);
  v.Field("resizeTextForBestFit", resizeTextForBestFit);
  v.Field("resizeTextMinSize", resizeTextMinSize);
  v.Field("resizeTextMaxSize", resizeTextMaxSize);
  v.Field("direction", direction);
  v.Field("shadowColor", shadowColor);
  v.Field("shadowDistance", shadowDistance);
}

TextSettings Text::Settings(float pixelScale) const {
  TextSettings s;
  s.font = font();
  s.fontSize = static_cast<float>(fontSize) * pixelScale;
  s.lineSpacing = lineSpacing;
  Vector2 size = rectTransform() ? rectTransform()->size() : Vector2(0.0f);
  s.width = size.x * pixelScale;
  s.height = size.y * pixelScale;
  // Relies on the alignment values running in rows of three: 5 gives horizontal 5 % 3 = 2 and
  // vertical 5 / 3 = 1.
  const int a = static_cast<int>(alignment);
  s.horizontal = static_cast<HorizontalAlign>(a % 3);
  s.vertical = static_cast<VerticalAlign>(a / 3);
  s.wrap = horizontalOverflow == HorizontalWrapMode::Wrap;
  s.richText = supportRichText;
  s.direction = direction;
  s.color = kBaseColorMark;
  s.bestFit = resizeTextForBestFit;
  // Fractions are cut off: 15 at a scale of 1.5 becomes 22.
  s.minSize = static_cast<int>(static_cast<float>(resizeTextMinSize) * pixelScale);
  s.maxSize = static_cast<int>(static_cast<float>(resizeTextMaxSize) * pixelScale);
  return s;
}

const TextLayoutResult& Text::Layout(float pixelScale) {
  // PopulateMesh divides by the stored scale, so it must be above zero.
  if (pixelScale <= 0.0f) pixelScale = 1.0f;
  layoutScale_ = pixelScale;
  return layout_.Build(text_, Settings(pixelScale), &atlas());
}

float Text::preferredWidth() {
  Canvas* c = canvas();
  float scale = c ? c->scaleFactor() : 1.0f;
  // Measured at the canvas's scale and divided back, so the result is in canvas units.
  return Layout(scale).textWidth / scale;
}

float Text::preferredHeight() {
  Canvas* c = canvas();
  float scale = c ? c->scaleFactor() : 1.0f;
  return Layout(scale).textHeight / scale;
}

UITexture Text::mainTexture() const { return {nullptr, page_ < 0 ? 0 : page_}; }

void Text::PopulateMesh(UIMesh& mesh, float pixelScale) {
  auto* rt = rectTransform();
  if (!rt || text_.empty() || !font()) return;
  const TextLayoutResult& res = Layout(pixelScale);
  const Rect r = rt->rect();
  const float inv = 1.0f / layoutScale_;
  int page = -1;
  // Every shadow first: a glyph's shadow must not fall over its neighbour.
  const bool shadow = shadowColor.a > 0.0f;
  for (int pass = shadow ? 0 : 1; pass < 2; ++pass) {
    const Vector2 offset = pass == 0 ? shadowDistance : Vector2(0.0f);
    for (const GlyphQuad& q : res.quads) {
      if (q.page < 0) continue;
      // Each change of atlas page starts a new run at the current index count. Glyphs on pages 0,
      // 0, 1 make two runs, or four with a shadow pass before them.
      if (q.page != page) {
        page = q.page;
        if (page_ < 0) page_ = page;
        mesh.runs.push_back({static_cast<uint32_t>(mesh.indices.size()), {nullptr, page}});
      }
      // Tagged glyphs keep their own colour but take the text's alpha, so they fade along with the
      // rest.
      Color c = q.color == kBaseColorMark ? color_ : Color(q.color.r, q.color.g, q.color.b, q.color.a * color_.a);
      // Uses the glyph's final alpha: a shadow of 0.5 under text at 0.5 is drawn at 0.25.
      if (pass == 0) c = Color(shadowColor.r, shadowColor.g, shadowColor.b, shadowColor.a * c.a);
      // Glyph positions count in pixels from the rect's lower-left corner, hence the scaling
      // before the corner is added.
      const Vector2 mn = r.min() + q.min * inv + offset, mx = r.min() + q.max * inv + offset;
      const Vector2 p[4] = {{mn.x, mn.y}, {mn.x, mx.y}, {mx.x, mx.y}, {mx.x, mn.y}};
      // The lower corners take uvMax.y, because v runs downwards in the atlas while y runs up
      // here.
      const Vector2 uv[4] = {{q.uvMin.x, q.uvMax.y}, {q.uvMin.x, q.uvMin.y}, {q.uvMax.x, q.uvMin.y}, {q.uvMax.x, q.uvMax.y}};
      mesh.AddQuad(p, uv, c);
    }
  }
}

}  // namespace engine::ui
