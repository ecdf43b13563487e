#include <gtest/gtest.h>

#include "engine/text/ArabicShaper.h"
#include "engine/text/Utf8.h"

namespace ArabicShaper = engine::ArabicShaper;

namespace {

std::u32string Shaped(const std::string& text, bool tashkeel = false, bool hindu = false) {
  return engine::Utf8::ToUtf32(ArabicShaper::Shape(text, tashkeel, hindu));
}

TEST(ArabicShaperLines, JoinsLettersAndReversesThem) {
  // س ل ا م: seen initial, lam-alef as one final ligature, meem alone (alef does not join on).
  EXPECT_EQ(Shaped("سلام"), (std::u32string{0xFEE1, 0xFEFC, 0xFEB3}));
  // ب ا ب: beh alone, alef final, beh initial, drawn from the left.
  EXPECT_EQ(Shaped("باب"), (std::u32string{0xFE8F, 0xFE8E, 0xFE91}));
}

TEST(ArabicShaperLines, KeepsNumbersAndLatinLeftToRightInsideArabic) {
  const std::u32string out = Shaped("لدي 25 سيارة");
  // The last word comes first; the number keeps its digit order.
  EXPECT_EQ(out.front(), U'\uFE93');  // teh marbuta, alone: reh does not join on
  EXPECT_NE(out.find(U" 25 "), std::u32string::npos);
  EXPECT_NE(Shaped("العب Crossway الآن").find(U"Crossway"), std::u32string::npos);
}

TEST(ArabicShaperLines, LatinTextStaysAsItIs) {
  for (const char* text : {"Best : ", "Level 3", "", "100%"}) EXPECT_EQ(ArabicShaper::Shape(text), text);
}

TEST(ArabicShaperLines, VowelMarksAndDigitsFollowTheOptions) {
  const std::string marked = "مَرْحَبًا 12";
  EXPECT_EQ(ArabicShaper::Shape(marked), ArabicShaper::Shape("مرحبا 12"));
  EXPECT_NE(Shaped(marked, true).find(U'\u064E'), std::u32string::npos);
  const std::u32string hindu = Shaped(marked, false, true);
  EXPECT_NE(hindu.find(U"\u0661\u0662"), std::u32string::npos);
  EXPECT_EQ(hindu.find(U'1'), std::u32string::npos);
}

TEST(ArabicShaperLines, ShapesEachLineOnItsOwnInSourceOrder) {
  const std::string two = ArabicShaper::Shape("سلام\nباب\n");
  EXPECT_EQ(two, ArabicShaper::Shape("سلام") + "\n" + ArabicShaper::Shape("باب") + "\n");
}

}  // namespace
