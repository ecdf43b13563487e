#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/text/FontLibrary.h"
#include "engine/text/GlyphAtlas.h"
#include "engine/text/TextImage.h"
#include "engine/text/TextLayout.h"
#include "game/localization/ArabicHelper.h"
#include "engine/text/ArabicShaper.h"
#include "tests/localization/FakeViews.h"
#include "tests/localization/LocaleFixture.h"

namespace {

using namespace locale_testing;

// Runs of spaces yield no empty words: for "a  b" the second space gives end equal to begin and is
// skipped. After the last word begin becomes size + 1, which ends the loop.
std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> out;
  size_t begin = 0;
  while (begin <= line.size()) {
    size_t end = line.find(' ', begin);
    if (end == std::string::npos) end = line.size();
    if (end > begin) out.push_back(line.substr(begin, end - begin));
    begin = end + 1;
  }
  return out;
}

// Unlike Words, this keeps empty pieces: "a\n" gives "a" and "", and empty text gives one empty
// line. A stray blank line therefore stays visible to the caller.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> out;
  size_t begin = 0;
  while (true) {
    size_t end = text.find('\n', begin);
    out.push_back(text.substr(begin, end == std::string::npos ? std::string::npos : end - begin));
    if (end == std::string::npos) return out;
    begin = end + 1;
  }
}

// The arrangement is checked on text already in display order, written in Latin letters so the
// words can be read: "w3 w2 w1" is what a shaper makes of the logical "w1 w2 w3".
TEST(ArabicHelperArrange, EveryDisplayedLineReadsRightToLeft) {
  struct Case {
    const char* name;
    const char* shaped;
    int width;
    const char* expected;
  };
  // The first case in numbers: the reading order is "w1 w2 w3 w4 w5", and at width 6 the third
  // word would end at character 8, so lines start at w1, w3 and w5. Turning each line back gives
  // "w2 w1", "w4 w3" and "w5". Wrapping the shaped string directly would put the end of the
  // sentence on top.
  const Case cases[] = {
      {"wrapped line", "w5 w4 w3 w2 w1", 6, "w2 w1\nw4 w3\nw5"},
      {"fits on one line", "w3 w2 w1", 20, "w3 w2 w1"},
      {"one word", "word", 10, "word"},
      {"two source lines, each wrapped on its own", "b3 b2 b1 a1\nc2 c1", 6, "b1 a1\nb3 b2\nc2 c1"},
      {"trailing line feeds go", "w2 w1\n\n\n", 20, "w2 w1"},
      {"carriage returns go", "w2 w1\r\nv1\r", 20, "w2 w1\nv1"},
      {"blank line inside stays", "a1\n\nb1", 20, "a1\n\nb1"},
  };
  for (const auto& c : cases) {
    FixedPitchText target;
    target.width = c.width;
    // Earlier text must be replaced, not added to or measured along with the new one.
    target.SetText("old");
    ArabicHelper::Arrange(c.shaped, target);
    EXPECT_EQ(target.text(), c.expected) << c.name;
  }
}

TEST(ArabicHelperArrange, TheComponentWrapsTheLogicalWordOrder) {
  // The history keeps each SetText call in order. Its size has just a lower bound, because writing
  // the finished text adds further entries that this test leaves open.
  FixedPitchText target;
  target.width = 6;
  ArabicHelper::Arrange("w3 w2 w1\nv2 v1", target);
  // Cleared first, then given each source line with its words turned back to reading order.
  ASSERT_GE(target.history.size(), 3u);
  EXPECT_EQ(target.history[0], "");
  EXPECT_EQ(target.history[1], "w1 w2 w3");
  EXPECT_EQ(target.history[2], "v1 v2");
}

TEST(ArabicHelperComponent, ShapesItsTextForTheTextBesideIt) {
  engine::World world;
  auto* object = engine::GameObject::Create("Label");
  auto* target = object->AddComponent<FixedPitchText>();
  // Wide enough for one line, so the result must equal the shaper's output with no line feed in
  // it.
  target->width = 100;
  auto* helper = object->AddComponent<ArabicHelper>();
  target->SetText("authored");
  // An empty string leaves the label as authored instead of clearing it.
  helper->FixtextForUI("");
  EXPECT_EQ(target->text(), "authored");

  helper->text = "سلام باب 12";
  helper->useHinduNumbers = true;
  // Called by handler name and without an argument, the method works from the text field instead.
  EXPECT_TRUE(helper->CallHandler("FixtextForUI"));
  EXPECT_EQ(target->text(), engine::ArabicShaper::Shape("سلام باب 12", false, true));
  // Words of one line keep their letters joined: every word is the shaped source word.
  EXPECT_EQ(Words(target->text()),
            (std::vector<std::string>{engine::ArabicShaper::Shape("12", false, true),
                                      engine::ArabicShaper::Shape("باب"), engine::ArabicShaper::Shape("سلام")}));
}

/// A text wrapped by the engine's layout in a narrow box, with the Arabic face.
class LaidOutText : public Korvane::IWrappedTextView {
 public:
  explicit LaidOutText(engine::TextSettings s) : settings(std::move(s)) {}
  void SetText(const std::string& t) override { text_ = t; }
  const std::string& text() const override { return text_; }
  // Lays the current text out anew on each call, so the indices belong to the last SetText and to
  // the width in settings.
  std::vector<int> LineStarts() override {
    std::vector<int> out;
    for (const auto& line : engine::TextLayout::Layout(text_, settings).lines) out.push_back(line.startCharIdx);
    return out;
  }
  engine::TextSettings settings;

 private:
  std::string text_;
};

TEST(ArabicHelperLayout, ANarrowBoxShowsTheSentenceLineByLineRightToLeft) {
  engine::FontLibrary fonts(ShippedAssets() / "Font");
  auto face = fonts.Get("STC-Regular");
  ASSERT_TRUE(face);
  engine::TextSettings s;
  s.font = face;
  s.fontSize = 32;
  s.width = 260;
  // The letters arrive already in display order, hence the Visual direction.
  s.direction = engine::TextDirection::Visual;
  LaidOutText target(s);

  const std::string sentence = "انطلق بسرعة وتجنب السيارات القادمة واجمع كل العملات على الطريق";
  ArabicHelper::Arrange(engine::ArabicShaper::Shape(sentence), target);

  const auto lines = Lines(target.text());
  // With fewer lines the order of lines would hardly be tested; three make sure that the box
  // really wraps the sentence.
  ASSERT_GE(lines.size(), 3u);
  // Reading each line right to left, top line first, gives the sentence word by word.
  std::vector<std::string> read;
  for (const auto& line : lines) {
    auto words = Words(line);
    EXPECT_FALSE(words.empty());
    // Lines "w2 w1" and "w3" are read as w1, w2, w3, because each line's words are appended from
    // its right end.
    read.insert(read.end(), words.rbegin(), words.rend());
    // Each line is measured alone; the half unit leaves room for rounding.
    EXPECT_LE(engine::TextLayout::Layout(line, s).textWidth, s.width + 0.5f) << line;
  }
  // Words are shaped one at a time, which also shows that wrapping did not change the joining of
  // letters inside a word.
  std::vector<std::string> expected;
  for (const auto& w : Words(sentence)) expected.push_back(engine::ArabicShaper::Shape(w));
  EXPECT_EQ(read, expected);

  // An optional picture for looking at by eye, written when the variable names a directory; no
  // expectation depends on it.
  if (const char* dir = std::getenv("CROSSWAY_LOCALE_PNG_DIR")) {
    engine::GlyphAtlas atlas;
    engine::TextSettings shown = s;
    shown.horizontal = engine::HorizontalAlign::Right;
    shown.height = 240;
    auto layout = engine::TextLayout::Layout(target.text(), shown, &atlas);
    // The 260 by 240 text box sits at 30, 10, which leaves margins of 30 at the sides and 10 above
    // and below.
    engine::TextImage image(320, 260, engine::Color{0.14f, 0.19f, 0.35f, 1.0f});
    image.Frame(30, 10, 260, 240, engine::Color::white());
    image.Draw(layout, atlas, 30, 10, 240);
    image.WritePng(std::string(dir) + "/arabic_wrapped.png");
  }
}

}  // namespace
