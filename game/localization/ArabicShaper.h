#pragma once
// Prepares Arabic text for a text component that draws characters left to right as they stand:
// letters take their contextual forms (presentation forms, lam-alef ligatures) and each line is
// put in display order (right to left, with numbers and Latin words left to right inside).
// Lines are the parts between line feeds and are shaped one by one, in source order.

#include <string>
#include <string_view>

namespace Tessaly {

class ArabicShaper {
 public:
  /// `showTashkeel` keeps the vowel marks; `useHinduNumbers` writes digits as Eastern Arabic digits.
  static std::string Shape(std::string_view text, bool showTashkeel = false, bool useHinduNumbers = false);

  static bool IsTashkeel(char32_t c);
};

}  // namespace Tessaly
