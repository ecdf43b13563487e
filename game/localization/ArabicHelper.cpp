/*
 * Turns a free Arabic text into lines that read right to left in a component drawing left to
 * right. Awake finds the wrapping text beside the helper, FixtextForUI shapes the source, and
 * Arrange has that same text wrap one source line at a time before writing the joined result into
 * it. The target thus serves as the measuring tool, and its earlier content is lost.
 */
#include "game/localization/ArabicHelper.h"

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/text/ArabicShaper.h"
#include "engine/text/Utf8.h"

CROSSWAY_REGISTER_COMPONENT(ArabicHelper);

namespace {

// Empty parts are kept, so joining restores repeated spaces. The parts are views into `text`,
// which must outlive them.
std::vector<std::u32string_view> Split(std::u32string_view text, char32_t at) {
  std::vector<std::u32string_view> parts;
  size_t begin = 0;
  while (true) {
    const size_t end = text.find(at, begin);
    parts.push_back(text.substr(begin, end == std::u32string_view::npos ? std::u32string_view::npos : end - begin));
    if (end == std::u32string_view::npos) return parts;
    begin = end + 1;
  }
}

std::u32string ReverseWords(std::u32string_view line) {
  auto words = Split(line, U' ');
  std::reverse(words.begin(), words.end());
  std::u32string out;
  for (size_t i = 0; i < words.size(); ++i) {
    if (i > 0) out += U' ';
    out += words[i];
  }
  return out;
}

bool IsWhite(char32_t c) { return c == U' ' || c == U'\t' || c == U'\n' || c == U'\r' || c == 0x3000 || c == 0xA0; }

std::u32string_view Trim(std::u32string_view s) {
  while (!s.empty() && IsWhite(s.front())) s.remove_prefix(1);
  while (!s.empty() && IsWhite(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

void ArabicHelper::Awake() {
  for (const auto& c : gameObject()->components())
    if (dynamic_cast<Korvane::IWrappedTextView*>(c.get())) {
      target_ = c.get();
      break;
    }
  if (!target_) engine::Log::Warning("ArabicHelper on \"" + name() + "\": no wrapping text beside it");
}

Korvane::IWrappedTextView* ArabicHelper::targetText() const {
  return dynamic_cast<Korvane::IWrappedTextView*>(target_.get());
}

// An empty source leaves the target's present text as it was.
void ArabicHelper::FixtextForUI(const std::string& srcText) {
  if (srcText.empty()) return;
  auto* target = targetText();
  if (!target) return;
  Arrange(engine::ArabicShaper::Shape(srcText, showTashkeel, useHinduNumbers), *target);
}

void ArabicHelper::Arrange(std::string_view shaped, Korvane::IWrappedTextView& target) {
  std::u32string source = engine::Utf8::ToUtf32(std::string(shaped));
  std::erase(source, U'\r');
  target.SetText("");
  std::u32string result;
  for (std::u32string_view line : Split(source, U'\n')) {
    // Shaped words stand in display order, the first one read being last: "D C B A" becomes "A B C
    // D", wraps as "A B" and "C D", and ends as "B A" above "D C", so reading starts on the top
    // line.
    const std::u32string reversed = ReverseWords(line);
    target.SetText(engine::Utf8::FromUtf32(reversed));
    // Cut the text as the component holds it: the indices are into that.
    const std::u32string shown = engine::Utf8::ToUtf32(std::string(target.text()));
    std::vector<int> starts = target.LineStarts();
    if (starts.empty()) starts.push_back(0);
    for (size_t i = 0; i < starts.size(); ++i) {
      // Starts are clamped into the shown text, so substr cannot throw on an index beyond its end.
      const size_t from = std::min(static_cast<size_t>(std::max(starts[i], 0)), shown.size());
      const size_t to = i + 1 < starts.size()
                            ? std::clamp(static_cast<size_t>(std::max(starts[i + 1], 0)), from, shown.size())
                            : shown.size();
      result += Trim(ReverseWords(std::u32string_view(shown).substr(from, to - from)));
      result += U'\n';
    }
  }
  while (!result.empty() && result.back() == U'\n') result.pop_back();
  target.SetText(engine::Utf8::FromUtf32(result));
}
