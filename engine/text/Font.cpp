/*
 * Opens one font file in both HarfBuzz and FreeType over the same bytes. HarfBuzz answers glyph
 * lookups and line metrics in font units, and FreeType draws glyphs at a pixel size. Load returns
 * a font only when the face opened, so the other methods use both handles without checking;
 * FaceFor walks the fallback chain that setFallback keeps free of loops.
 */
#include "engine/text/Font.h"

#include <atomic>

#include "engine/core/Log.h"
#include "engine/text/FontInternal.h"

namespace engine {
namespace {

FT_Library Library() {
  static FT_Library lib = [] {
    FT_Library l = nullptr;
    if (FT_Init_FreeType(&l) != 0) Log::Error("text: FreeType did not start");
    return l;
  }();
  return lib;
}

std::atomic<uint32_t> nextFontId{1};

}  // namespace

Font::Impl::~Impl() {
  // FreeType reads glyphs straight from the blob's memory, so the face is closed before the blob
  // is released.
  if (ftFace) FT_Done_Face(ftFace);
  if (hbFont) hb_font_destroy(hbFont);
  if (hbFace) hb_face_destroy(hbFace);
  if (blob) hb_blob_destroy(blob);
}

std::shared_ptr<Font> Font::Load(const std::filesystem::path& file, int faceIndex, int defaultSize) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file, ec)) {
    Log::Error("font " + file.string() + ": file not found");
    return nullptr;
  }
  auto impl = std::make_unique<Impl>();
  impl->blob = hb_blob_create_from_file_or_fail(file.c_str());
  if (!impl->blob) {
    Log::Error("font " + file.string() + ": cannot be read");
    return nullptr;
  }
  unsigned int size = 0;
  const char* data = hb_blob_get_data(impl->blob, &size);
  FT_Library lib = Library();
  // FT_New_Memory_Face does not copy the data; the blob held by Impl must outlive the face. On an
  // early return Impl's destructor frees what was opened so far.
  if (!lib || FT_New_Memory_Face(lib, reinterpret_cast<const FT_Byte*>(data), static_cast<FT_Long>(size),
                                 faceIndex, &impl->ftFace) != 0) {
    Log::Error("font " + file.string() + ": face " + std::to_string(faceIndex) + " is not a readable font face");
    return nullptr;
  }
  impl->hbFace = hb_face_create(impl->blob, static_cast<unsigned>(faceIndex));
  impl->hbFont = hb_font_create(impl->hbFace);
  // With the scale equal to the units per em, HarfBuzz results are in font units: in a 2048-unit
  // font, 1024 is half an em. Faces that report 0 units get 1000, as in unitsPerEm().
  const int upem = static_cast<int>(impl->ftFace->units_per_EM ? impl->ftFace->units_per_EM : 1000);
  hb_font_set_scale(impl->hbFont, upem, upem);
  impl->family = impl->ftFace->family_name ? impl->ftFace->family_name : "";
  if (impl->ftFace->style_name) impl->family += std::string(" ") + impl->ftFace->style_name;

  std::shared_ptr<Font> font(new Font());
  font->impl_ = std::move(impl);
  font->file_ = file;
  font->faceIndex_ = faceIndex;
  font->setDefaultSize(defaultSize);
  // Ids start at 1 and are taken after loading succeeds; loading the same file twice gives two
  // ids.
  font->id_ = nextFontId++;
  return font;
}

Font::~Font() = default;

const std::string& Font::familyName() const { return impl_->family; }
int Font::unitsPerEm() const { return impl_->ftFace->units_per_EM ? impl_->ftFace->units_per_EM : 1000; }

int Font::ascender() const {
  hb_font_extents_t e{};
  if (hb_font_get_h_extents(impl_->hbFont, &e)) return e.ascender;
  return impl_->ftFace->ascender;
}
int Font::descender() const {
  hb_font_extents_t e{};
  if (hb_font_get_h_extents(impl_->hbFont, &e)) return e.descender;
  return impl_->ftFace->descender;
}
int Font::lineGap() const {
  hb_font_extents_t e{};
  if (hb_font_get_h_extents(impl_->hbFont, &e)) return e.line_gap;
  return 0;
}

uint32_t Font::GlyphIndex(char32_t c) const {
  hb_codepoint_t g = 0;
  // Glyph 0 is the font's missing-glyph shape, so it doubles as "not found", which HasCharacter
  // relies on.
  return hb_font_get_nominal_glyph(impl_->hbFont, c, &g) ? g : 0;
}
bool Font::HasCharacter(char32_t c) const { return GlyphIndex(c) != 0; }

void Font::setFallback(std::shared_ptr<Font> f) {
  // A chain that comes back to this face would never end.
  for (const Font* p = f.get(); p; p = p->fallback_.get())
    if (p == this) return;
  // Reached when the new chain does not contain this face; otherwise the old fallback stays. A
  // null pointer skips the loop and clears it.
  fallback_ = std::move(f);
}

const Font* Font::FaceFor(char32_t c) const {
  for (const Font* p = this; p; p = p->fallback_.get())
    if (p->HasCharacter(c)) return p;
  // When no face in the chain has the character, the first one supplies its missing-glyph shape.
  return this;
}

GlyphBitmap Font::Render(uint32_t glyph, int pixelSize) const {
  GlyphBitmap out;
  FT_Face face = impl_->ftFace;
  if (pixelSize < 1) pixelSize = 1;
  // The pixel size is state inside the FreeType face, so it is set again only when it changes.
  // Rendering therefore alters the face despite the const.
  if (impl_->ftPixelSize != pixelSize) {
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) return out;
    impl_->ftPixelSize = pixelSize;
  }
  // Light hinting only snaps vertically, so shaped advances still match the outlines.
  if (FT_Load_Glyph(face, glyph, FT_LOAD_TARGET_LIGHT) != 0) return out;
  if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return out;
  const FT_Bitmap& bm = face->glyph->bitmap;
  out.width = static_cast<int>(bm.width);
  out.height = static_cast<int>(bm.rows);
  out.bearingX = face->glyph->bitmap_left;
  out.bearingY = face->glyph->bitmap_top;
  out.pixels.resize(static_cast<size_t>(out.width) * out.height);
  for (int y = 0; y < out.height; ++y) {
    // A source row may be padded, so rows are copied one by one: with width 5 and pitch 8, source
    // offsets 0, 8, 16 go to 0, 5, 10. A glyph without ink, such as a space, gives an empty
    // bitmap.
    const unsigned char* row = bm.buffer + static_cast<ptrdiff_t>(y) * bm.pitch;
    std::copy(row, row + out.width, out.pixels.begin() + static_cast<ptrdiff_t>(y) * out.width);
  }
  return out;
}

}  // namespace engine
