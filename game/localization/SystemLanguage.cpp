/*
 * Finds the device language from an override or from the environment's locale variables. Current
 * takes the first variable that holds a value and passes it to FromLocaleName, which reduces it to
 * a language and, for Chinese, a script.
 */
#include "game/localization/SystemLanguage.h"

#include <cctype>
#include <cstdlib>
#include <string>

namespace SystemLanguages {
namespace {

// One value for the whole process, shared by Current and SetOverride.
std::optional<SystemLanguage>& Override() {
  static std::optional<SystemLanguage> value;
  return value;
}

std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

}  // namespace

SystemLanguage FromLocaleName(std::string_view name) {
  std::string n = Lower(name);
  // Drops encoding and modifier, so "zh_TW.UTF-8", already in lower case, becomes "zh_tw" and the
  // region tests below can look at the end.
  if (auto cut = n.find_first_of(".@"); cut != std::string::npos) n.resize(cut);
  for (char& c : n)
    if (c == '-') c = '_';
  const std::string language = n.substr(0, n.find('_'));
  if (language == "ar") return SystemLanguage::Arabic;
  if (language == "en") return SystemLanguage::English;
  if (language == "ja") return SystemLanguage::Japanese;
  if (language == "zh") {
    // Traditional script by name or by the regions that write it.
    if (n.find("hant") != std::string::npos || n.ends_with("_tw") || n.ends_with("_hk") || n.ends_with("_mo"))
      return SystemLanguage::ChineseTraditional;
    return SystemLanguage::ChineseSimplified;
  }
  return SystemLanguage::Unknown;
}

SystemLanguage Current() {
  if (Override()) return *Override();
  for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (!value || !*value) continue;
    std::string_view text(value);
    if (std::string_view(variable) == "LANGUAGE") text = text.substr(0, text.find(':'));
    if (text.empty()) continue;
    // The first usable value decides, even if it reads as Unknown: LANGUAGE "fr:ja" does not go on
    // to "ja".
    return FromLocaleName(text);
  }
  return SystemLanguage::Unknown;
}

void SetOverride(std::optional<SystemLanguage> language) { Override() = language; }

}  // namespace SystemLanguages
