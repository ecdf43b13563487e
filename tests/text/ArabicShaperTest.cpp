/*
 * Checks the Arabic shaper in two ways. The first test compares its output code point by code
 * point, covering joined forms, ligatures, digits, vowel marks and line breaks. The second draws
 * the shaped text as it stands and compares it with the layout engine's own handling of the same
 * unshaped text.
 */
#include <gtest/gtest.h>

#include "engine/text/ArabicShaper.h"
#include "engine/text/Utf8.h"
#include "tests/text/TextFixture.h"

using namespace engine;
using namespace text_testing;

TEST(ArabicShaperTest, JoinedFormsInDisplayOrder) {
  struct Case {
    const char* name;
    std::string text;
    bool vowels, eastern;
    std::u32string shaped;
  };
  // In the lam-alef case four letters become three glyphs: initial seen, the lam-alef ligature,
  // and meem alone because alef does not join on. They are stored reversed, while 123 keeps its
  // digit order and moves to the front.
  const Case cases[] = {
      // meem reh hah beh alef: initial meem, final reh, initial hah, medial beh, final alef; reversed.
      {"word", "\u0645\u0631\u062D\u0628\u0627", false, false, U"\uFE8E\uFE92\uFEA3\uFEAE\uFEE3"},
      {"lam-alef and digits", "\u0633\u0644\u0627\u0645 123", false, false, U"123 \uFEE1\uFEFC\uFEB3"},
      {"eastern digits", "\u0633\u0644\u0627\u0645 123", false, true, U"\u0661\u0662\u0663 \uFEE1\uFEFC\uFEB3"},
      {"vowel dropped", "\u0645\u064E\u0631", false, false, U"\uFEAE\uFEE3"},
      // The mark follows its letter, so a left-to-right renderer puts it over that letter.
      {"vowel kept", "\u0645\u064E\u0631", true, false, U"\uFEAE\uFEE3\u064E"},
      {"lines shaped apart", "\u0645\u0631\n\u0628\u0627\n", false, false, U"\uFEAE\uFEE3\n\uFE8E\uFE91\n"},
      {"latin untouched", "Level 5", false, false, U"Level 5"},
      {"empty", "", false, false, U""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Utf8::ToUtf32(ArabicShaper::Shape(c.text, c.vowels, c.eastern)), c.shaped);
  }
}

TEST(ArabicShaperTest, ShapedTextDrawnAsItStandsMatchesTheShapedLayout) {
  const std::string text = "\u0627\u0636\u063A\u0637 \u0644\u0644\u062A\u0642\u062F\u0645";
  TextSettings logical = Settings(Arabic());
  TextSettings visual = logical;
  // Shaped text is already in display order, so the layout must not reorder it again.
  visual.direction = TextDirection::Visual;
  const TextLayoutResult a = TextLayout::Layout(text, logical);
  const TextLayoutResult b = TextLayout::Layout(ArabicShaper::Shape(text), visual);
  ASSERT_EQ(a.quads.size(), b.quads.size());
  // Widths may differ by up to 3 per cent; the number of drawn glyphs may not differ.
  EXPECT_NEAR(a.textWidth, b.textWidth, a.textWidth * 0.03f);
}
