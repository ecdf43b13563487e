#pragma once
// A small built-in table of in-play texts keyed by dotted names, in English, Arabic, Chinese
// (simplified and traditional) and Japanese. Its language follows the device, or the player's pick kept as a
// plain integer "LangSettingByUser" in the platform store. Language numbers are the platform's:
// Arabic 1, English 10, Japanese 22, simplified Chinese 40, traditional Chinese 41.

#include <functional>
#include <initializer_list>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Event.h"
#include "game/localization/CompositeFormat.h"

class LanguageTranslater {
 public:
  static constexpr const char* LangSettingByUserKey = "LangSettingByUser";
  static constexpr int kArabic = 1;
  static constexpr int kEnglish = 10;
  static constexpr int kJapanese = 22;
  static constexpr int kChinese = 40;
  static constexpr int kChineseTraditional = 41;

  /// One text per column. Every language without a column of its own reads the Japanese one.
  /// Arabic texts are kept in reading order and come out shaped for left-to-right drawing.
  struct LangSet {
    std::string English;
    std::string Arabic;
    std::string Chinese;
    std::string ChineseTraditional;
    std::string Japanese;
  };

  /// The language in use, worked out on first use.
  static int CurrentLanguage();
  /// The player's stored pick; else 40 or 41 for a Chinese device, 1 for an Arabic one, otherwise 10.
  static int GetLang();
  /// The text of `id` in the current language, formatted with `param`; `id` itself if unknown.
  static std::string Loc(std::string_view id, std::span<const Tessaly::FormatArg> param);
  static std::string Loc(std::string_view id, std::initializer_list<Tessaly::FormatArg> param = {}) {
    return Loc(id, std::span<const Tessaly::FormatArg>(param.begin(), param.size()));
  }
  static void SetLangByUser(int langSetting);
  /// Subscribes to language changes and calls the action once now; the id removes it from OnChangedLang.
  static int AddActiveChangeListener(std::function<void()> action);
  static bool HasUserSetting();

  static engine::Event<>& OnChangedLang();
  static const std::map<std::string, LangSet, std::less<>>& langMap();

  /// Works the language out again (another store was opened).
  static void Reload();

 private:
  static inline int currentLanguage_ = 0;
  static inline bool evaluated_ = false;
};
