#pragma once
// Interface texts by integer key, read from the locale asset "Localization/<code>" of the chosen
// locale. The choice is kept in the encrypted store and takes effect at the next Init (the
// scene reload after a change). Texts are held and shown JSON-escaped: a line break in an asset
// shows as the two characters "\n".

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>

#include "game/core/Singleton.h"
#include "game/localization/CompositeFormat.h"
#include "game/localization/Language.h"
#include "game/localization/LocaleCode.h"

class Localization : public Korvane::Singleton<Localization> {
 public:
  static constexpr const char* kLocalizationPrefsKey = "Localization.LocaleCode";
  static constexpr const char* kLocalizationDirectoryName = "Localization";
  static constexpr const char* kNotFound = "[NOT FOUND]";

  /// Reads the chosen locale (or the device's) and merges its asset into the texts; false, with
  /// the texts as they were and one log line, if the asset is missing or broken.
  bool Init();

  /// The text of a key with its placeholders filled ("[NOT FOUND]" for an unknown key). Arabic
  /// texts come shaped for left-to-right drawing, with "####" and "###" standing for the first
  /// argument in a colour. A placeholder beyond the arguments leaves the text unformatted and
  /// logs one error line.
  std::string GetString(int key, std::span<const Tessaly::FormatArg> args) const;
  std::string GetString(int key, std::initializer_list<Tessaly::FormatArg> args = {}) const {
    return GetString(key, std::span<const Tessaly::FormatArg>(args.begin(), args.size()));
  }
  template <class E>
  requires std::is_enum_v<E> std::string GetString(E key, std::span<const Tessaly::FormatArg> args)
  const { return GetString(static_cast<int>(key), args); }
  template <class E>
  requires std::is_enum_v<E> std::string GetString(E key, std::initializer_list<Tessaly::FormatArg> args = {})
  const { return GetString(static_cast<int>(key), args); }

  /// GetString written into `out`, which keeps its capacity: a display that refreshes a number
  /// in play formats it without allocating (Arabic and counting texts still take the long way).
  void GetStringInto(int key, std::span<const Tessaly::FormatArg> args, std::string& out) const;
  template <class E>
  requires std::is_enum_v<E> void GetStringInto(E key, std::initializer_list<Tessaly::FormatArg> args, std::string& out)
  const { GetStringInto(static_cast<int>(key), std::span<const Tessaly::FormatArg>(args.begin(), args.size()), out); }

  /// Remembers the locale for the next Init; the texts stay as they are.
  void SetLocale(LocaleCode code);
  void ClearDic() { stringsDict_.clear(); }

  LocaleCode localeCode() const { return localeCode_; }
  const std::unordered_map<int, std::string>& stringsDict() const { return stringsDict_; }

  /// Merges a locale asset's text into the texts; false (one error line naming `file`, texts
  /// unchanged) unless it is a JSON object of integer names and text values.
  bool MergeLocaleText(std::string_view json, const std::string& file);

  /// The font asset name ("Font/<name>") of a locale's texts.
  static const char* FontName(LocaleCode code);
  /// A text held the way the dictionary holds it: backslash, quote and the control characters
  /// \b \t \n \f \r as two-character escapes.
  static std::string Escape(std::string_view text);

  static constexpr const char* kFirstArgumentColorTag = "<color=#de4a3f>{0}</color>";
  static constexpr const char* kFirstArgumentSpacedColorTag = "<color=#54DD2F> {0} </color>";

 private:
  friend class Korvane::Singleton<Localization>;
  Localization() = default;

  std::string FormatOrKeep(int key, const std::string& text, std::span<const Tessaly::FormatArg> args) const;

  LocaleCode localeCode_ = LocaleCode::zh_CN;
  std::unordered_map<int, std::string> stringsDict_;
};
