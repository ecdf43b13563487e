#pragma once
// Stand-ins for the UI toolkit's text, image and colour components.

#include <string>
#include <vector>

#include "engine/scene/Script.h"
#include "engine/text/Utf8.h"
#include "game/localization/Views.h"

namespace locale_testing {

class FakeText : public engine::Script<FakeText>, public Korvane::ITextView {
 public:
  void SetText(const std::string& t) override { text_ = t; }
  const std::string& text() const override { return text_; }

 private:
  std::string text_ = "authored";
};

class FakeSprite : public engine::Script<FakeSprite>, public Korvane::ISpriteView {
 public:
  void ShowSprite(const std::string& path) override { shown = path; }
  std::string shown = "authored";
};

class FakeColor : public engine::Script<FakeColor>, public Korvane::IColorView {
 public:
  void SetColor(const engine::Color& c) override { color_ = c; }
  engine::Color color() const override { return color_; }

 private:
  engine::Color color_ = engine::Color::black();
};

/// Wraps like a text component with a fixed-pitch font: greedy, at spaces, at most `width`
/// characters a line before its trailing spaces; a longer word is cut.
class FixedPitchText : public engine::Script<FixedPitchText>, public Korvane::IWrappedTextView {
 public:
  void SetText(const std::string& t) override {
    text_ = t;
    history.push_back(t);
  }
  const std::string& text() const override { return text_; }
  std::vector<int> LineStarts() override {
    const std::u32string s = engine::Utf8::ToUtf32(std::string(text_));
    std::vector<int> starts{0};
    int lineStart = 0, lastBreak = -1;
    for (int i = 0; i < static_cast<int>(s.size()); ++i) {
      if (i > lineStart && s[i - 1] == U' ' && s[i] != U' ') lastBreak = i;
      if (s[i] != U' ' && i - lineStart >= width) {
        lineStart = lastBreak > lineStart ? lastBreak : i;
        starts.push_back(lineStart);
        lastBreak = -1;
        i = lineStart;
      }
    }
    return starts;
  }

  int width = 8;
  std::vector<std::string> history;

 private:
  std::string text_;
};

}  // namespace locale_testing
