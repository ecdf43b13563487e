/*
 * Turns logical-order text into display order line by line: Shape decodes UTF-8, passes each line
 * to ShapeLine and encodes the joined result. ShapeLine first drops marks and swaps digits, then
 * runs FriBidi over parallel arrays with one entry per character. Directions and levels come
 * first, then joining, shaping and finally reordering, since each step reads what the earlier ones
 * wrote.
 */
#include "engine/text/ArabicShaper.h"

#include <fribidi.h>

#include <vector>

#include "engine/text/Utf8.h"

namespace engine::ArabicShaper {
namespace {

// These characters steer the level computation, so they are removed after the reordering, not
// before.
bool IsBidiControl(char32_t c) {
  return c == 0x200E || c == 0x200F || c == 0x061C || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

std::u32string ShapeLine(std::u32string line, bool showTashkeel, bool useHinduNumbers) {
  std::u32string prepared;
  prepared.reserve(line.size());
  for (char32_t c : line) {
    if (!showTashkeel && IsTashkeel(c)) continue;
    // '7' becomes 0x0660 + 7 = 0x0667. Done before the types are looked up, because FriBidi
    // classes these digits differently from 0-9.
    if (useHinduNumbers && c >= U'0' && c <= U'9') c = 0x0660 + (c - U'0');
    prepared += c;
  }
  const auto n = static_cast<FriBidiStrIndex>(prepared.size());
  if (n == 0) return prepared;

  std::vector<FriBidiChar> str(prepared.begin(), prepared.end());
  std::vector<FriBidiCharType> types(static_cast<size_t>(n));
  std::vector<FriBidiBracketType> brackets(static_cast<size_t>(n));
  std::vector<FriBidiLevel> levels(static_cast<size_t>(n));
  std::vector<FriBidiArabicProp> joining(static_cast<size_t>(n));
  fribidi_get_bidi_types(str.data(), n, types.data());
  fribidi_get_bracket_types(str.data(), n, types.data(), brackets.data());
  // Right to left unless the line starts (in its first strong character) with a left-to-right script.
  FriBidiParType base = FRIBIDI_PAR_WRTL;
  // The call replaces `base` with the direction it settled on, which the reordering needs. A
  // return of 0 means failure, and the line comes back unshaped in logical order.
  if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &base, levels.data()) == 0) return prepared;
  fribidi_get_joining_types(str.data(), n, joining.data());
  fribidi_join_arabic(types.data(), n, levels.data(), joining.data());
  const FriBidiFlags flags = FRIBIDI_FLAG_SHAPE_MIRRORING | FRIBIDI_FLAG_SHAPE_ARAB_PRES | FRIBIDI_FLAG_SHAPE_ARAB_LIGA;
  // Letters are replaced in place while still in logical order, where their neighbours decide the
  // joined form.
  fribidi_shape(flags, levels.data(), n, joining.data(), str.data());
  // The flag keeps combining marks behind their base letter once a right-to-left run is reversed.
  if (fribidi_reorder_line(FRIBIDI_FLAG_REORDER_NSM, types.data(), n, 0, base, levels.data(), str.data(), nullptr) == 0)
    return prepared;

  std::u32string out;
  out.reserve(static_cast<size_t>(n));
  for (FriBidiChar c : str) {
    // A ligature leaves a filler where its second letter was.
    if (c == FRIBIDI_CHAR_FILL || IsBidiControl(c)) continue;
    out += static_cast<char32_t>(c);
  }
  return out;
}

}  // namespace

bool IsTashkeel(char32_t c) {
  return (c >= 0x0610 && c <= 0x061A) || (c >= 0x064B && c <= 0x065F) || c == 0x0670 || (c >= 0x06D6 && c <= 0x06DC) ||
         (c >= 0x06DF && c <= 0x06E4) || c == 0x06E7 || c == 0x06E8 || (c >= 0x06EA && c <= 0x06ED);
}

std::string Shape(const std::string& text, bool keepVowels, bool easternDigits) {
  const std::u32string source = Utf8::ToUtf32(text);
  std::u32string out;
  out.reserve(source.size());
  size_t begin = 0;
  while (true) {
    // For "ab\ncd" the feed is at 2 and the next line begins at 3. A feed at the very end leaves
    // one last empty line, which adds nothing.
    const size_t end = source.find(U'\n', begin);
    out += ShapeLine(source.substr(begin, end == std::u32string::npos ? std::u32string::npos : end - begin),
                     keepVowels, easternDigits);
    if (end == std::u32string::npos) break;
    out += U'\n';
    begin = end + 1;
  }
  return Utf8::FromUtf32(out);
}

}  // namespace engine::ArabicShaper
