#include "engine/text/ArabicShaper.h"

#include <fribidi.h>

#include <vector>

#include "engine/text/Utf8.h"

namespace engine::ArabicShaper {
namespace {

bool IsVowelMark(char32_t c) { return (c >= 0x064B && c <= 0x0652) || c == 0x0670; }

std::u32string ShapeLine(std::u32string line) {
  const auto n = static_cast<FriBidiStrIndex>(line.size());
  if (n == 0) return line;
  std::vector<FriBidiChar> str(line.begin(), line.end());
  std::vector<FriBidiCharType> types(str.size());
  std::vector<FriBidiBracketType> brackets(str.size());
  std::vector<FriBidiLevel> levels(str.size());
  std::vector<FriBidiArabicProp> joining(str.size());
  fribidi_get_bidi_types(str.data(), n, types.data());
  fribidi_get_bracket_types(str.data(), n, types.data(), brackets.data());
  FriBidiParType base = FRIBIDI_PAR_ON;
  if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &base, levels.data()) == 0) return line;
  fribidi_get_joining_types(str.data(), n, joining.data());
  fribidi_join_arabic(types.data(), n, levels.data(), joining.data());
  const FriBidiFlags flags = FRIBIDI_FLAGS_DEFAULT | FRIBIDI_FLAGS_ARABIC;
  fribidi_shape(flags, levels.data(), n, joining.data(), str.data());
  if (fribidi_reorder_line(flags, types.data(), n, 0, base, levels.data(), str.data(), nullptr) == 0) return line;
  std::u32string out;
  out.reserve(str.size());
  // Ligatures leave a filler behind.
  for (FriBidiChar c : str)
    if (c != 0xFEFF) out.push_back(static_cast<char32_t>(c));
  return out;
}

}  // namespace

std::string Shape(const std::string& text, bool keepVowels, bool easternDigits) {
  std::u32string all = Utf8::ToUtf32(text);
  std::u32string out, line;
  for (size_t i = 0; i <= all.size(); ++i) {
    if (i == all.size() || all[i] == U'\n') {
      out += ShapeLine(line);
      if (i < all.size()) out += U'\n';
      line.clear();
      continue;
    }
    char32_t c = all[i];
    if (!keepVowels && IsVowelMark(c)) continue;
    if (easternDigits && c >= U'0' && c <= U'9') c = 0x0660 + (c - U'0');
    line.push_back(c);
  }
  return Utf8::FromUtf32(out);
}

}  // namespace engine::ArabicShaper
