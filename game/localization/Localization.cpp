/*
 * Loads the texts of one locale into a dictionary by integer key and builds the shown text from it
 * on request. Init picks the locale from the encrypted store or the device language, then hands
 * the asset to MergeLocaleText, which checks and escapes it before touching the dictionary.
 * GetString looks a key up, settles plural choices, fills in arguments and, for Arabic, shapes the
 * result and expands the colour marks; GetStringInto goes straight to formatting when those extra
 * steps do not apply. Both read localeCode_, which SetLocale changes at once, while the dictionary
 * waits for Init.
 */
#include "game/localization/Localization.h"

#include <algorithm>
#include <charconv>
#include <nlohmann/json.hpp>
#include <utility>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/assets/Json.h"
#include "engine/core/Log.h"
#include "engine/text/ArabicShaper.h"
#include "game/localization/CorrelateLanguage.h"
#include "game/localization/PluralForms.h"
#include "game/persistence/PlayerPrefsManager.h"

namespace {

// The search resumes after the inserted text, so a replacement that contains the searched mark is
// not expanded again.
void ReplaceAll(std::string& text, std::string_view what, std::string_view with) {
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
}

// from_chars takes no leading plus, so one is stepped over first. The whole name has to be
// consumed: "+12" gives 12, while "", "+", "12a" and a number too large for int give none.
std::optional<int> ParseKey(std::string_view name) {
  int key = 0;
  const char* begin = name.data();
  const char* end = begin + name.size();
  if (!name.empty() && name.front() == '+') ++begin;
  auto r = std::from_chars(begin, end, key);
  if (begin == end || r.ec != std::errc() || r.ptr != end) return std::nullopt;
  return key;
}

}  // namespace

bool Localization::Init() {
  std::string text = PlayerPrefsManager::LoadEncryptedString(kLocalizationPrefsKey, "");
  // Replacing first lets a stored "en_US" lead to the asset path "Localization/en-US".
  std::replace(text.begin(), text.end(), '_', '-');
  if (text.empty()) text = LocaleCodes::FileText(CorrelateLanguage::GetLanguage());
  if (auto code = LocaleCodes::FromText(text)) {
    localeCode_ = *code;
  } else {
    localeCode_ = CorrelateLanguage::GetLanguage();
    engine::Log::Warning("Localization: the stored locale \"" + text + "\" is not one of ours; using " +
                         LocaleCodes::FileText(localeCode_));
    text = LocaleCodes::FileText(localeCode_);
  }
  const std::string path = std::string(kLocalizationDirectoryName) + "/" + text;
  auto asset = engine::Assets::TryLoadText(path);
  if (!asset) {
    engine::Log::Error(path + ": locale asset is missing; texts stay as they were");
    return false;
  }
  return MergeLocaleText(*asset, path);
}

bool Localization::MergeLocaleText(std::string_view json, const std::string& file) {
  nlohmann::ordered_json doc;
  if (engine::JsonNestingDepth(json) > engine::kMaxJsonDepth) {
    engine::Log::Error(file + ": nested too deeply; texts stay as they were");
    return false;
  }
  try {
    doc = nlohmann::ordered_json::parse(json);
  } catch (const nlohmann::json::parse_error& e) {
    int line = 0, column = 0;
    // The JSON library counts the byte of a parse error from 1, but the offset passed here counts
    // from 0: byte 12 becomes 11, and 0 stays 0.
    engine::LineAndColumn(json, e.byte > 0 ? e.byte - 1 : 0, line, column);
    engine::Log::Error(file + ": line " + std::to_string(line) + ", column " + std::to_string(column) +
                       ": not valid JSON; texts stay as they were");
    return false;
  } catch (const nlohmann::json::exception& e) {
    engine::Log::Error(file + ": " + engine::JsonProblem(e) + "; texts stay as they were");
    return false;
  }
  if (!doc.is_object()) {
    engine::Log::Error(file + ": a locale asset is one JSON object of texts; texts stay as they were");
    return false;
  }
  // Checked in full before anything changes, so a broken asset leaves the texts whole.
  std::vector<std::pair<int, std::string>> entries;
  entries.reserve(doc.size());
  for (const auto& [name, value] : doc.items()) {
    auto key = ParseKey(name);
    if (!key) {
      engine::Log::Error(file + ": member \"" + name + "\" is not an integer key; texts stay as they were");
      return false;
    }
    if (!value.is_string()) {
      engine::Log::Error(file + ": member \"" + name + "\" is not a text; texts stay as they were");
      return false;
    }
    entries.emplace_back(*key, Escape(value.get_ref<const std::string&>()));
  }
  // Entries are in file order, so when "7" and "+7" both give key 7 the later text wins. Keys the
  // asset does not name keep their earlier text.
  for (auto& [key, text] : entries) stringsDict_[key] = std::move(text);
  return true;
}

std::string Localization::FormatOrKeep(int key, const std::string& text,
                                       std::span<const Tessaly::FormatArg> args) const {
  try {
    return Tessaly::Format(text, args);
  } catch (const Tessaly::FormatError& e) {
    engine::Log::Error("Localization: text " + std::to_string(key) + " of " + LocaleCodes::FileText(localeCode_) +
                       " cannot take its " + std::to_string(args.size()) + " arguments: " + e.what());
    return text;
  }
}

void Localization::GetStringInto(int key, std::span<const Tessaly::FormatArg> args, std::string& out) const {
  auto it = stringsDict_.find(key);
  // The short way needs a known key, arguments to fill in, and a text that is neither Arabic nor a
  // plural choice. Everything else goes through GetString, so the two methods agree on those
  // cases.
  if (it == stringsDict_.end() || args.empty() || localeCode_ == LocaleCode::ar_SA ||
      PluralForms::HasChoice(it->second)) {
    out = GetString(key, args);
    return;
  }
  try {
    Tessaly::FormatTo(it->second, args, out);
  } catch (const Tessaly::FormatError&) {
    out = FormatOrKeep(key, it->second, args);  // logs the fault and keeps the text
  }
}

std::string Localization::GetString(int key, std::span<const Tessaly::FormatArg> args) const {
  auto it = stringsDict_.find(key);
  if (it == stringsDict_.end()) return kNotFound;
  // Counting texts take the grammatical number of their count first.
  std::string text = PluralForms::Select(it->second, localeCode_, args);
  if (!args.empty()) text = FormatOrKeep(key, text, args);
  if (localeCode_ != LocaleCode::ar_SA) return text;

  // Shaping follows formatting so that arguments already filled in are shaped with their sentence.
  // The colour marks are expanded afterwards, which keeps the tags and the argument inside them
  // out of the shaper.
  text = engine::ArabicShaper::Shape(text, false, false);
  // Four marks go before three because "####" contains "###": the other order would give the
  // spaced tag followed by a stray "#".
  if (text.find("####") != std::string::npos) {
    ReplaceAll(text, "####", kFirstArgumentColorTag);
    text = FormatOrKeep(key, text, args);
  }
  if (text.find("###") != std::string::npos) {
    ReplaceAll(text, "###", kFirstArgumentSpacedColorTag);
    text = FormatOrKeep(key, text, args);
  }
  return text;
}

void Localization::SetLocale(LocaleCode code) {
  localeCode_ = code;
  PlayerPrefsManager::SaveEncryptedString(kLocalizationPrefsKey, LocaleCodes::FileText(code));
}

const char* Localization::FontName(LocaleCode code) {
  switch (code) {
    case LocaleCode::ar_SA: return "STC-Regular";
    case LocaleCode::ja_JP: return "FOT-NewRodinProN-B";
    default: return "HYXiaoBoHuaBaoHeiW";
  }
}

std::string Localization::Escape(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\b': out += "\\b"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\f': out += "\\f"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  return out;
}
