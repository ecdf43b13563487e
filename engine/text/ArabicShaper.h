#pragma once
// Arabic for displays that draw strictly left to right: letters replaced by their joined
// presentation forms (lam-alef ligatures included) and each line put in display order.
// Lay the result out with TextDirection::Visual.

#include <string>

namespace engine::ArabicShaper {

/// Shapes every line of a UTF-8 text on its own; line feeds stay where they are.
/// Without `keepVowels` the vowel marks are dropped; `easternDigits` writes 0-9 as ٠-٩.
std::string Shape(const std::string& text, bool keepVowels = false, bool easternDigits = false);

/// Arabic vowel and other diacritic marks.
bool IsTashkeel(char32_t c);

}  // namespace engine::ArabicShaper
