/*
 * Covers the way from a font name to pixels in an atlas. A FontLibrary finds a name's description
 * and loads its face, a Font passes characters it lacks along its fallback chain, and a GlyphAtlas
 * packs rendered glyphs into pages. Failures are part of the contract: the library answers with
 * its default font, Font::Load with null, and both log one error line.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/core/Log.h"
#include "tests/text/TextFixture.h"

using namespace engine;
using namespace text_testing;

TEST(FontLibraryTest, GameFontsResolveToTheirFacesOnlyWhenAskedFor) {
  struct Case {
    const char* name;
    const char* family;
    char32_t sample;
  };
  const Case cases[] = {
      {"STC-Regular", "Noto Sans Arabic", U'\u0645'},
      {"FOT-NewRodinProN-B", "Noto Sans CJK JP", U'\u30AC'},
      {"HYXiaoBoHuaBaoHeiW", "Noto Sans CJK SC", U'\u8F66'},
  };
  // A library of its own, since the one shared through TextFixture may already have loaded these
  // names for other tests.
  FontLibrary library(std::string(CROSSWAY_TEST_DATA) + "/../../../assets/Font");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(library.IsLoaded(c.name));
    LogCapture log;
    auto font = library.Get(c.name);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_TRUE(library.IsLoaded(c.name));
    // Finding the family at position 0 is a prefix test, so a full name such as "Noto Sans Arabic
    // Regular" also matches.
    EXPECT_EQ(font->familyName().rfind(c.family, 0), 0u) << font->familyName();
    EXPECT_TRUE(font->HasCharacter(c.sample));
    EXPECT_EQ(library.Get(c.name), font);  // loaded once
    // Latin letters come from the default face where the named one lacks them.
    EXPECT_TRUE(font->FaceFor(U'Q')->HasCharacter(U'Q'));
  }
  EXPECT_EQ(library.Default()->familyName(), "Noto Sans Bold");
}

TEST(FontLibraryTest, BadDescriptionsFallBackToTheDefaultWithOneErrorLine) {
  struct Case {
    const char* name;
    const char* message;
  };
  const Case cases[] = {
      {"Absent", "Font/Absent.json: not found"},
      {"Broken", "Font/Broken.json: not an object with a \"file\" text"},
      {"NoFile", "Font/NoFile.json: not an object with a \"file\" text"},
      {"MissingFile", "NoSuchFont.ttf: file not found"},
  };
  FontLibrary library(std::string(CROSSWAY_TEST_DATA) + "/Font");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    auto font = library.Get(c.name);
    // The same object as the default font, not a second copy of it.
    EXPECT_EQ(font, library.Default());
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, c.message));
    log.Clear();
    library.Get(c.name);  // a failed name is not tried again
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
  }
  // "face" may be left out.
  EXPECT_EQ(library.Get("NoFace")->familyName(), "Noto Sans Arabic Regular");
}

TEST(FontTest, UnreadableFilesGiveNoneAndOneErrorLine) {
  const std::string dir = CROSSWAY_TEST_DATA;
  struct Case {
    std::string file;
    int face;
    const char* message;
  };
  // The last case names a readable file but a face index it does not have.
  const Case cases[] = {
      {dir + "/absent.ttf", 0, "file not found"},
      {dir + "/notafont.ttf", 0, "is not a readable font face"},
      {FontLibrary::kDefaultRegular, 7, "face 7 is not a readable font face"},
  };
  for (const Case& c : cases) {
    LogCapture log;
    EXPECT_EQ(Font::Load(c.file, c.face), nullptr);
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, c.message)) << c.file;
  }
}

TEST(FontTest, FallbackChainsCannotLoop) {
  auto a = Font::Load(FontLibrary::kDefaultRegular);
  auto b = Font::Load(FontLibrary::kDefaultBold);
  a->setFallback(b);
  b->setFallback(a);  // refused: it would close the chain
  // The refused call leaves b without a fallback, while a still falls back to b.
  EXPECT_EQ(b->fallback(), nullptr);
  EXPECT_EQ(a->FaceFor(U'\u8F66'), a.get());  // nobody has it: the face itself
}

TEST(GlyphAtlasTest, GlyphsArePackedWithoutOverlapAndPagedWhenFull) {
  // Pages of 128 pixels are too small for 26 capitals at size 40, which forces a second page.
  GlyphAtlas atlas(128, 1);
  auto font = Latin();
  std::vector<AtlasGlyph> placed;
  for (char32_t c = U'A'; c <= U'Z'; ++c) {
    // The version must rise with each new glyph and, as checked further down, stay put for a
    // repeated one, so it tells when the atlas has changed.
    const uint64_t before = atlas.version();
    placed.push_back(atlas.Get(*font, font->GlyphIndex(c), 40));
    EXPECT_GT(atlas.version(), before);
  }
  EXPECT_GT(atlas.pageCount(), 1);
  for (size_t i = 0; i < placed.size(); ++i) {
    const AtlasGlyph& g = placed[i];
    ASSERT_FALSE(g.empty());
    EXPECT_GE(g.x, 1);
    EXPECT_LE(g.x + g.width, 127);
    EXPECT_LE(g.y + g.height, 127);
    for (size_t j = 0; j < i; ++j) {
      const AtlasGlyph& o = placed[j];
      // Two glyphs are apart when they lie on different pages or leave at least one free pixel
      // along either axis. One at x 1 with width 20 covers 1 to 20, so a neighbour to its right
      // may start at 22 at the earliest.
      const bool apart = o.page != g.page || g.x >= o.x + o.width + 1 || o.x >= g.x + g.width + 1 ||
                         g.y >= o.y + o.height + 1 || o.y >= g.y + g.height + 1;
      EXPECT_TRUE(apart) << "glyphs " << i << " and " << j;
    }
  }
  // The stored pixels are the rendered glyph's.
  const GlyphBitmap w = font->Render(font->GlyphIndex(U'W'), 40);
  const AtlasGlyph& gw = placed['W' - 'A'];
  const auto& page = atlas.page(gw.page).pixels;
  // Pages are stored row by row, 128 values to a row, while the rendered glyph has rows of its own
  // width, hence the two different strides.
  for (int y = 0; y < w.height; ++y)
    for (int x = 0; x < w.width; ++x)
      ASSERT_EQ(page[static_cast<size_t>(gw.y + y) * 128 + gw.x + x], w.pixels[static_cast<size_t>(y) * w.width + x]);
  EXPECT_FLOAT_EQ(gw.uvMin.x, gw.x / 128.0f);
  EXPECT_FLOAT_EQ(gw.uvMax.y, (gw.y + gw.height) / 128.0f);

  // A glyph asked for again is not packed again; another size is a new glyph.
  const uint64_t version = atlas.version();
  atlas.Get(*font, font->GlyphIndex(U'A'), 40);
  EXPECT_EQ(atlas.version(), version);
  atlas.Get(*font, font->GlyphIndex(U'A'), 20);
  // 26 capitals at size 40 and one A at size 20.
  EXPECT_EQ(atlas.glyphCount(), 27u);
}

TEST(GlyphAtlasTest, BlankAndOversizedGlyphsTakeNoSpace) {
  // Neither a blank glyph nor one too large for a 32-pixel page may open a page. Only the
  // oversized one logs a warning.
  GlyphAtlas atlas(32);
  auto font = Latin();
  EXPECT_TRUE(atlas.Get(*font, font->GlyphIndex(U' '), 30).empty());
  EXPECT_EQ(atlas.pageCount(), 0);
  LogCapture log;
  EXPECT_TRUE(atlas.Get(*font, font->GlyphIndex(U'W'), 200).empty());
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_EQ(atlas.pageCount(), 0);
}
