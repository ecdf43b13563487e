/*
 * These tests lay short strings out with TextLayout and compare the resulting quads and lines with
 * hand-worked positions. A quad is traced back to its letter by charIndex, the letter's place in
 * the source string, so the expected lists can be read against the literals; left-to-right order
 * comes from sorting quads by x. Wrapping tests set the box width from a measured piece of text
 * instead of a fixed number, so they do not depend on a font's exact metrics. The later groups
 * cover colour tags, alignment, best fit and the reuse of a built layout.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/core/Log.h"
#include "tests/text/TextFixture.h"

using namespace engine;
using namespace text_testing;

namespace {

/// The quads' source indices from left to right.
std::vector<int> DisplayOrder(const TextLayoutResult& r, int line = -1) {
  // Pointers into r.quads avoid copying the quads and stay valid because r outlives this call.
  // With a negative line the quads of the whole text are mixed by x, which gives a reading order
  // only when the text has one line.
  std::vector<const GlyphQuad*> q;
  for (const auto& g : r.quads)
    if (line < 0 || g.line == line) q.push_back(&g);
  // The stable sort keeps quads with the same left edge in the order the layout produced them.
  std::stable_sort(q.begin(), q.end(), [](auto* a, auto* b) { return a->min.x < b->min.x; });
  std::vector<int> out;
  for (auto* g : q) out.push_back(g->charIndex);
  return out;
}

// Returns the first quad made from this source character, or null when the character left no quad.
// That happens for spaces, tags and a letter absorbed by a ligature, so look up a character that
// is surely drawn before dereferencing the result.
const GlyphQuad* QuadOf(const TextLayoutResult& r, int charIndex) {
  for (const auto& q : r.quads)
    if (q.charIndex == charIndex) return &q;
  return nullptr;
}

}  // namespace

// --- Shaping and ordering ---

TEST(TextShaping, ArabicWordIsJoinedAndRunsRightToLeft) {
  // "مرحبا": meem, reh, hah, beh, alef in logical order.
  const std::string word = "\u0645\u0631\u062D\u0628\u0627";
  auto font = Arabic();
  const TextLayoutResult r = TextLayout::Layout(word, Settings(font));
  // One quad per letter: this word has no ligature. The order check below lists each index once
  // and depends on that.
  ASSERT_EQ(r.quads.size(), 5u);
  EXPECT_EQ(DisplayOrder(r), (std::vector<int>{4, 3, 2, 1, 0}));
  // Joined letters take contextual forms, not the isolated ones the character map gives.
  const GlyphQuad* meem = QuadOf(r, 0);
  const GlyphQuad* hah = QuadOf(r, 2);
  ASSERT_TRUE(meem && hah);
  EXPECT_NE(meem->glyph, font->GlyphIndex(U'\u0645'));
  EXPECT_NE(hah->glyph, font->GlyphIndex(U'\u062D'));
}

TEST(TextShaping, DigitsInsideArabicStayLeftToRight) {
  // "مرحبا 123": the paragraph is right to left, the number reads left to right at its left.
  const TextLayoutResult r = TextLayout::Layout("\u0645\u0631\u062D\u0628\u0627 123", Settings(Arabic()));
  // Letters are 0 to 4, the space is 5 and the digits are 6 to 8. The space makes no quad, so 5 is
  // absent from the list.
  EXPECT_EQ(DisplayOrder(r), (std::vector<int>{6, 7, 8, 4, 3, 2, 1, 0}));
}

TEST(TextShaping, LatinInsideArabicUsesTheFallbackFace) {
  auto arabic = Arabic();
  // In the source, seen is 0, lam 1, alef 2, meem 3, the space 4, O 5 and K 6. The joined lam and
  // alef report the index of the lam, so 2 is missing from the order expected below.
  const TextLayoutResult r = TextLayout::Layout("\u0633\u0644\u0627\u0645 OK", Settings(arabic));
  const GlyphQuad* o = QuadOf(r, 5);
  ASSERT_NE(o, nullptr);
  // Faces are compared by address, which works because Latin() hands out the same font object on
  // each call.
  EXPECT_EQ(o->face, Latin().get());
  EXPECT_EQ(QuadOf(r, 0)->face, arabic.get());
  // "OK" keeps its own order at the left of the Arabic word; lam and alef join into one glyph.
  EXPECT_EQ(DisplayOrder(r), (std::vector<int>{5, 6, 3, 1, 0}));
}

TEST(TextShaping, DirectionSettingsDecideParagraphOrder) {
  struct Case {
    const char* name;
    std::string text;
    TextDirection direction;
    std::vector<int> order;
  };
  // In the first two texts a and b are 0 and 1, the space 2, seen 3 and lam 4. Auto finds a Latin
  // letter first, so the Latin stays on the left; forcing right to left moves it to the right of
  // the Arabic. The Arabic pair is reversed in both, since the setting orders the runs and not the
  // letters within them.
  const Case cases[] = {
      {"latin first, auto", "ab \u0633\u0644", TextDirection::Auto, {0, 1, 4, 3}},
      {"forced right to left", "ab \u0633\u0644", TextDirection::RightToLeft, {4, 3, 0, 1}},
      {"arabic first, forced left to right", "\u0633\u0644 ab", TextDirection::LeftToRight, {1, 0, 3, 4}},
      // Pre-shaped text is drawn as it stands.
      {"visual", "\uFEE0\uFEB3 ab", TextDirection::Visual, {0, 1, 3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextSettings s = Settings(Arabic());
    s.direction = c.direction;
    EXPECT_EQ(DisplayOrder(TextLayout::Layout(c.text, s)), c.order);
  }
}

TEST(TextShaping, ChineseAndJapaneseHaveNoMissingGlyphs) {
  struct Case {
    // A function pointer, so a font is fetched when its case runs and not while the table is
    // built.
    std::shared_ptr<Font> (*font)();
    std::string text;
  };
  const Case cases[] = {{Chinese, "车库随机解锁一辆，新配色！"}, {Japanese, "ガレージ、ホールドで進む"}};
  for (const Case& c : cases) {
    const TextLayoutResult r = TextLayout::Layout(c.text, Settings(c.font()));
    // Without this check an empty layout would pass, as the loop below would have nothing to test.
    ASSERT_FALSE(r.quads.empty());
    // Glyph 0 is the font's missing-glyph shape, so another index means the face really has the
    // character.
    for (const auto& q : r.quads) EXPECT_NE(q.glyph, 0u) << "char " << q.charIndex;
  }
}

// --- Wrapping and line starts ---

TEST(TextWrapping, LineStartsOfRepeatedWords) {
  struct Case {
    const char* name;
    std::shared_ptr<Font> (*font)();
    std::string unit;  // what one line should hold
    std::string text;
    // Source character index at which each line begins, counting spaces, line breaks and dropped
    // carriage returns.
    std::vector<int> starts;
  };
  // In the English case "word word " takes ten characters, hence 0, 10, 20. In the comma case four
  // characters fit, but the fifth is the comma, so the line ends after three and the next starts
  // at 3. In the explicit breaks case the empty line at 5 and the one after the final break at 11
  // are reported too. In the last case c is character 4, because the dropped carriage return still
  // counts.
  const Case cases[] = {
      {"english", Latin, "word word", "word word word word word", {0, 10, 20}},
      {"arabic", Arabic, "\u0633\u0644\u0627\u0645 \u0633\u0644\u0627\u0645",
       "\u0633\u0644\u0627\u0645 \u0633\u0644\u0627\u0645 \u0633\u0644\u0627\u0645", {0, 10}},
      {"chinese, any character", Chinese, "我们一", "我们一起去看海吧", {0, 3, 6}},
      // A comma may not begin a line: the character before it moves down with it.
      {"chinese, comma", Chinese, "我们一起", "我们一起，去看海", {0, 3, 7}},
      {"explicit breaks", Latin, "word word word", "word\n\nword\n", {0, 5, 6, 11}},
      {"carriage returns dropped", Latin, "word word word", "ab\r\ncd", {0, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TextSettings s = Settings(c.font());
    // The extra unit keeps rounding from pushing the measured text itself onto a second line.
    s.width = WidthOf(c.unit, s) + 1.0f;
    const TextLayoutResult r = TextLayout::Layout(c.text, s);
    EXPECT_EQ(LineStarts(r), c.starts);
    for (const auto& l : r.lines) EXPECT_LE(l.width, s.width);
  }
}

TEST(TextWrapping, SentencesWrapGreedilyAtWordsInsideTheWidth) {
  struct Case {
    const char* name;
    std::shared_ptr<Font> (*font)();
    std::string text;
  };
  const Case cases[] = {
      {"english", Latin, "Tap and hold to drive forward, then release to stop in front of the cars."},
      {"arabic", Arabic, "اضغط مع الاستمرار للتقدم إلى الأمام ثم ارفع إصبعك للتوقف أمام السيارات"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The arguments after the font are width, height and font size: a box 260 wide with text of
    // size 30.
    TextSettings s = Settings(c.font(), 260, 0, 30);
    const TextLayoutResult r = TextLayout::Layout(c.text, s);
    // Three lines guarantee a middle line, one that both follows a wrap and is followed by
    // another.
    ASSERT_GE(r.lines.size(), 3u);
    std::vector<std::string> words;
    // Cut the text at the reported byte offsets: every line starts a word and fits.
    for (size_t i = 0; i < r.lines.size(); ++i) {
      // Byte offsets differ from the character indices used elsewhere in these tests. Arabic
      // letters take two bytes in UTF-8, so the third four-letter word of a text starts at
      // character 10 but at byte 18.
      const size_t b = static_cast<size_t>(r.lines[i].startByte);
      const size_t e = i + 1 < r.lines.size() ? static_cast<size_t>(r.lines[i + 1].startByte) : c.text.size();
      const std::string piece = c.text.substr(b, e - b);
      EXPECT_NE(piece.front(), ' ');
      EXPECT_TRUE(i == 0 || c.text[b - 1] == ' ');
      EXPECT_LE(r.lines[i].width, s.width);
      EXPECT_LE(WidthOf(piece, s), s.width);
      // Greedy: the next line's first word would not have fitted on this one.
      if (i + 1 < r.lines.size()) {
        const std::string rest = c.text.substr(e);
        // The piece already ends with the space it was broken at, so adding the next word gives
        // the line as it would have been. For the last word find returns npos and substr takes the
        // whole rest.
        const std::string longer = piece + rest.substr(0, rest.find(' '));
        // This needs WidthOf to measure the text on one line, although s carries the wrapping
        // width.
        EXPECT_GT(WidthOf(longer, s), s.width) << piece;
      }
    }
  }
}

TEST(TextWrapping, EachArabicLineReadsRightToLeftAndLinesFollowTheText) {
  // Three words, two per line: the first line holds words 1 and 2 with word 1 on the right.
  const std::string w = "\u0633\u064A\u0627\u0631\u0629";  // five letters
  // Five letters and a space make six characters a word, so the words start at 0, 6 and 12. The
  // spaces at 5 and 11 do not appear in the orders below.
  const std::string text = w + " " + w + " " + w;
  TextSettings s = Settings(Arabic());
  s.width = WidthOf(w + " " + w, s) + 1.0f;
  s.horizontal = HorizontalAlign::Right;
  const TextLayoutResult r = TextLayout::Layout(text, s);
  ASSERT_EQ(LineStarts(r), (std::vector<int>{0, 12}));
  EXPECT_EQ(DisplayOrder(r, 0), (std::vector<int>{10, 9, 8, 7, 6, 4, 3, 2, 1, 0}));
  EXPECT_EQ(DisplayOrder(r, 1), (std::vector<int>{16, 15, 14, 13, 12}));
  // The y axis points up, so a later line has the smaller baseline.
  EXPECT_GT(r.lines[0].baseline, r.lines[1].baseline);
  // Right aligned: both lines end at the right edge.
  for (int line : {0, 1}) {
    float right = 0;
    for (const auto& q : r.quads)
      if (q.line == line) right = std::max(right, q.max.x);
    // The quads' edges are compared here and not the lines' measured widths, and the two may
    // differ by a little, hence the tolerance.
    EXPECT_NEAR(right, s.width, 3.0f);
  }
}

TEST(TextWrapping, AWordWiderThanTheBoxIsCut) {
  TextSettings s = Settings(Latin());
  // With no space to break at, the word is cut after as many characters as fit: abc, def and gh.
  s.width = WidthOf("abc", s) + 1.0f;
  const TextLayoutResult r = TextLayout::Layout("abcdefgh", s);
  EXPECT_EQ(LineStarts(r), (std::vector<int>{0, 3, 6}));
}

TEST(TextWrapping, NoWrapKeepsOneLine) {
  TextSettings s = Settings(Latin(), 50);
  s.wrap = false;
  EXPECT_EQ(TextLayout::Layout("one two three four", s).lines.size(), 1u);
}

// --- Colour tags ---

TEST(TextColor, TagsColourTheirCharactersAndAreNotDrawn) {
  TextSettings s = Settings(Latin());
  s.color = Color(1, 1, 1, 0.5f);
  // "a " then a 15-character tag: 'b' is source character 17.
  const std::string text = "a <color=#ff0000>bc</color> <color=#00ff0080>d</color>e";
  const TextLayoutResult r = TextLayout::Layout(text, s);
  // The five letters make quads; the two spaces and the tags make none.
  ASSERT_EQ(r.quads.size(), 5u);
  // The first closing tag fills 19 to 26, the space is 27 and the second opening tag fills 28 to
  // 44, so d is 45. Another closing tag up to 53 puts e at 54.
  EXPECT_EQ(DisplayOrder(r), (std::vector<int>{0, 17, 18, 45, 54}));
  EXPECT_EQ(QuadOf(r, 0)->color, Color(1, 1, 1, 0.5f));
  EXPECT_EQ(QuadOf(r, 17)->color, Color(1, 0, 0, 0.5f));  // the text's alpha still applies
  EXPECT_EQ(QuadOf(r, 18)->color, Color(1, 0, 0, 0.5f));
  // The tag's alpha 0x80 is 128 of 255 and is multiplied by the text's 0.5, giving about 0.251.
  EXPECT_NEAR(QuadOf(r, 45)->color.a, 0.5f * 128.0f / 255.0f, 1e-4f);
  EXPECT_EQ(QuadOf(r, 54)->color, Color(1, 1, 1, 0.5f));
  // The count covers the whole source, tags included, and not just the drawn characters.
  EXPECT_EQ(r.characterCount, static_cast<int>(text.size()));
}

TEST(TextColor, SpansNestAndBrokenTagsStayText) {
  struct Case {
    const char* name;
    std::string text;
    std::string plain;
    // Ranges in the tagged source, with start included and end excluded.
    std::vector<ColorSpan> spans;
  };
  const Color red(1, 0, 0, 1), blue(0, 0, 1, 1);
  // In the nested case a is character 15, b is 31 and c is 40. Red comes back after the inner tag
  // closes, but as a span of its own, since the ranges do not overlap. An opening tag that cannot
  // be read stays in the text, while a closing tag is removed even when it has nothing to close.
  const Case cases[] = {
      {"nested", "<color=#FF0000>a<color=#0000ff>b</color>c</color>", "abc",
       {{15, 16, red}, {31, 32, blue}, {40, 41, red}}},
      {"game placeholder", "x<color=#de4a3f>5</color>", "x5", {{16, 17, Color(0xde / 255.f, 0x4a / 255.f, 0x3f / 255.f)}}},
      {"bad hex", "<color=#zz0000>a</color>", "<color=#zz0000>a", {}},
      {"unclosed tag", "<color=#ff0000 a", "<color=#ff0000 a", {}},
      {"stray close", "a</color>b", "ab", {}},
      {"named", "<color=red>a</color>", "a", {{11, 12, red}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<ColorSpan> spans;
    EXPECT_EQ(TextLayout::StripTags(c.text, &spans), c.plain);
    // Stops the test on a wrong count, because the loop indexes both lists together.
    ASSERT_EQ(spans.size(), c.spans.size());
    for (size_t i = 0; i < spans.size(); ++i) {
      EXPECT_EQ(spans[i].start, c.spans[i].start);
      EXPECT_EQ(spans[i].end, c.spans[i].end);
      EXPECT_EQ(spans[i].color, c.spans[i].color);
    }
  }
}

TEST(TextColor, RichTextOffDrawsTagsAsText) {
  TextSettings s = Settings(Latin());
  s.richText = false;
  // 15 characters of opening tag, the letter and 8 of closing tag make 24 quads, as there is no
  // space among them.
  EXPECT_EQ(TextLayout::Layout("<color=#e01010>a</color>", s).quads.size(), 24u);
}

// --- Placement ---

TEST(TextPlacement, AlignmentPutsTheBlockWhereAsked) {
  struct Case {
    HorizontalAlign h;
    VerticalAlign v;
    // Read only by the centred case; the others put -1 here and are checked against the box's
    // edges.
    float centreX, centreY;  // expected centre of the ink, as fractions of the box
  };
  const Case cases[] = {
      {HorizontalAlign::Center, VerticalAlign::Middle, 0.5f, 0.5f},
      {HorizontalAlign::Left, VerticalAlign::Top, -1, -1},
      {HorizontalAlign::Right, VerticalAlign::Bottom, -1, -1},
  };
  const float W = 400, H = 300;
  for (const Case& c : cases) {
    TextSettings s = Settings(Latin(), W, H);
    s.horizontal = c.h;
    s.vertical = c.v;
    const TextLayoutResult r = TextLayout::Layout("Level 12", s);
    // Start values beyond any real coordinate, so the first quad replaces them all.
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (const auto& q : r.quads) {
      minX = std::min(minX, q.min.x), maxX = std::max(maxX, q.max.x);
      minY = std::min(minY, q.min.y), maxY = std::max(maxY, q.max.y);
    }
    if (c.h == HorizontalAlign::Center) {
      EXPECT_NEAR((minX + maxX) / 2, W * c.centreX, 3);
    }
    if (c.h == HorizontalAlign::Left) {
      EXPECT_NEAR(minX, 0, 4);
    }
    if (c.h == HorizontalAlign::Right) {
      EXPECT_NEAR(maxX, W, 4);
    }
    if (c.v == VerticalAlign::Middle) {
      // The block is measured by its line heights here and not by its ink, which would shift with
      // the letters used. The y axis starts at the bottom of the box, so the block's centre lies
      // half its height below the first line's top.
      EXPECT_NEAR(r.lines[0].top - r.textHeight / 2, H * c.centreY, 1);
    }
    if (c.v == VerticalAlign::Top) {
      EXPECT_FLOAT_EQ(r.lines[0].top, H);
    }
    if (c.v == VerticalAlign::Bottom) {
      EXPECT_NEAR(r.lines[0].top - r.textHeight, 0, 0.01);
    }
    EXPECT_GE(minY, 0);
    EXPECT_LE(maxY, H);
  }
}

TEST(TextPlacement, LineSpacingAndSizeScaleTheLines) {
  TextSettings s = Settings(Latin(), 0, 0, 20);
  const TextLayoutResult one = TextLayout::Layout("a\nb", s);
  s.lineSpacing = 2.0f;
  const TextLayoutResult spaced = TextLayout::Layout("a\nb", s);
  // Both differences are negative because lines go down, and doubling the spacing doubles the step
  // between them.
  EXPECT_NEAR(spaced.lines[1].top - spaced.lines[0].top, 2 * (one.lines[1].top - one.lines[0].top), 0.01);
  // Spacing goes back to 1 so that size alone differs from the first layout.
  s.lineSpacing = 1.0f;
  s.fontSize = 40;
  const TextLayoutResult big = TextLayout::Layout("a\nb", s);
  EXPECT_NEAR(big.textWidth, 2 * one.textWidth, 0.5);
}

TEST(TextPlacement, BestFitTakesTheLargestSizeThatFits) {
  const std::string text = "Please tell us what you didn't like about the game";
  TextSettings s = Settings(Latin(), 200, 120);
  s.bestFit = true;
  s.minSize = 8;
  s.maxSize = 60;
  const TextLayoutResult r = TextLayout::Layout(text, s);
  // Strictly between the limits: the size was found by fitting the text and is not just one of the
  // two bounds.
  EXPECT_LT(r.fontSize, 60);
  EXPECT_GT(r.fontSize, 8);
  EXPECT_LE(r.textHeight, 120);
  // The same text one size larger must overflow in height or width, which shows that the size
  // found was the largest.
  TextSettings bigger = s;
  bigger.bestFit = false;
  bigger.fontSize = r.fontSize + 1;
  const TextLayoutResult over = TextLayout::Layout(text, bigger);
  EXPECT_TRUE(over.textHeight > 120 || over.textWidth > 200);

  EXPECT_EQ(TextLayout::Layout("Hi", s).fontSize, 60);  // short texts get the largest size
  s.width = 5;
  EXPECT_EQ(TextLayout::Layout(text, s).fontSize, 8);  // nothing fits: the smallest size
}

TEST(TextPlacement, NoFontGivesNothing) {
  // Default settings carry no font, and the layout must answer with an empty result.
  TextSettings s;
  EXPECT_TRUE(TextLayout::Layout("abc", s).quads.empty());
}

TEST(TextPlacement, BuildReusesItsResultUntilSomethingChanges) {
  GlyphAtlas atlas(256);
  TextLayout layout;
  TextSettings s = Settings(Latin());
  const TextLayoutResult* first = &layout.Build("abc", s, &atlas);
  // The value is copied because first points at the layout's own result, which a later Build may
  // change. Quad 1 is b, whose left edge moves right as the size grows.
  const float x = first->quads[1].min.x;
  EXPECT_EQ(&layout.Build("abc", s, &atlas), first);
  s.fontSize = 64;
  EXPECT_GT(layout.Build("abc", s, &atlas).quads[1].min.x, x);
  const int page = layout.result().quads[0].page;
  atlas.Clear();  // texture coordinates handed out before are void: the layout builds again
  layout.Build("abc", s, &atlas);
  EXPECT_EQ(layout.result().quads[0].page, page);
  // Three glyphs show that the layout put a, b and c back at the current size. Without a new build
  // the atlas would still be empty, and without the clearing it would also hold those of the
  // earlier size.
  EXPECT_EQ(atlas.glyphCount(), 3u);
}
