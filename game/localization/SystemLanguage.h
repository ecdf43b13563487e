#pragma once
// The device's language, numbered as the platform numbers system languages. Only the languages
// the game tells apart have a name; every other reads as Unknown.

#include <optional>
#include <string_view>

enum class SystemLanguage : int {
  Arabic = 1,
  English = 10,
  Japanese = 22,
  ChineseSimplified = 40,
  ChineseTraditional = 41,
  Unknown = 42,
};

namespace SystemLanguages {

/// The language of the environment's locale: LANGUAGE (its first entry), LC_ALL, LC_MESSAGES,
/// then LANG; the override when one is set.
SystemLanguage Current();
/// The language of a locale name such as "zh_TW.UTF-8", "zh-Hant", "ar_SA" or "C".
SystemLanguage FromLocaleName(std::string_view name);
/// Replaces the environment's language (a command-line choice, tests); none goes back to it.
void SetOverride(std::optional<SystemLanguage> language);

}  // namespace SystemLanguages
