/*
 * Looks up built-in texts by id and returns them in the language in use. That language is a cached
 * number: the first CurrentLanguage call fills it through Reload and GetLang, and SetLangByUser
 * stores a new pick and refreshes it. Loc chooses the matching column, fills the placeholders and
 * shapes Arabic last. Listeners run after the cached number has changed, so they can call Loc at
 * once.
 */
#include "game/localization/LanguageTranslater.h"

#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/text/ArabicShaper.h"
#include "game/localization/SystemLanguage.h"

int LanguageTranslater::CurrentLanguage() {
  // The cached number starts at 0, which is none of the language constants, so the flag decides
  // whether it may be read.
  if (!evaluated_) Reload();
  return currentLanguage_;
}

void LanguageTranslater::Reload() {
  currentLanguage_ = GetLang();
  evaluated_ = true;
}

int LanguageTranslater::GetLang() {
  if (HasUserSetting()) return engine::PlayerPrefs::GetInt(LangSettingByUserKey, kEnglish);
  // The enum's value is used directly as a language number, so the constants compared here must
  // keep matching SystemLanguage.
  const int system = static_cast<int>(SystemLanguages::Current());
  if (system == kChinese || system == kChineseTraditional) return system;
  if (system == kArabic) return kArabic;
  return kEnglish;
}

bool LanguageTranslater::HasUserSetting() { return engine::PlayerPrefs::HasKey(LangSettingByUserKey); }

std::string LanguageTranslater::Loc(std::string_view id, std::span<const Tessaly::FormatArg> param) {
  const auto& map = langMap();
  auto it = map.find(id);
  if (it == map.end()) return std::string(id);
  const LangSet& set = it->second;
  const int language = CurrentLanguage();
  const std::string& text = language == kEnglish              ? set.English
                            : language == kChinese            ? set.Chinese
                            : language == kChineseTraditional ? set.ChineseTraditional
                            : language == kArabic             ? set.Arabic
                                                              : set.Japanese;
  std::string out = text;
  // Without arguments the text skips formatting, and its braces stay as written. If Format throws,
  // `out` still holds the unfilled text, which is then returned.
  if (!param.empty()) {
    try {
      out = Tessaly::Format(text, param);
    } catch (const Tessaly::FormatError& e) {
      engine::Log::Error("LanguageTranslater: \"" + std::string(id) + "\" cannot take its " +
                         std::to_string(param.size()) + " arguments: " + e.what());
    }
  }
  // Shaping comes after formatting so that inserted arguments are put in display order together
  // with the sentence.
  return language == kArabic ? engine::ArabicShaper::Shape(out) : out;
}

void LanguageTranslater::SetLangByUser(int langSetting) {
  // Picking the language already in use stores nothing and calls no listener, so a language taken
  // from the device keeps following the device.
  if (langSetting == CurrentLanguage()) return;
  engine::PlayerPrefs::SetInt(LangSettingByUserKey, langSetting);
  engine::PlayerPrefs::Save();
  // GetLang reads the key back, so it must run after SetInt.
  currentLanguage_ = GetLang();
  if (!engine::IsNullOrEmpty(OnChangedLang())) OnChangedLang().Invoke();
}

int LanguageTranslater::AddActiveChangeListener(std::function<void()> action) {
  const int id = OnChangedLang().Add(action);
  if (action) action();
  return id;
}

// A function-local static is built on first use, so a listener can subscribe even during static
// initialisation.
engine::Event<>& LanguageTranslater::OnChangedLang() {
  static engine::Event<> event;
  return event;
}

const std::map<std::string, LanguageTranslater::LangSet, std::less<>>& LanguageTranslater::langMap() {
  // Columns follow the field order of LangSet: English, Arabic, simplified Chinese, traditional
  // Chinese, Japanese. The transparent comparator lets Loc search by string_view without building
  // a string.
  static const std::map<std::string, LangSet, std::less<>> map = {
      {"common.operation", {"1. Tap & Hold", "1. المس باستمرار", "1. 轻按前进", "1. 轻按前进", "1. ホールドで進む"}},
      {"common.operation2", {"2. Release", "2. ارفع إصبعك", "2. 松开停车", "2. 松开停车", "2. 離して止まる"}},
      {"title.best", {"Best : ", "الأفضل : ", "最佳 : ", "最佳 : ", "Best : "}},
      {"title.garage", {"GARAGE", "المرآب", "车库", "车库", "ガレージ"}},
      {"skin.get", {"UNLOCK RANDOM", "افتح لونا عشوائيا", "随机解锁一辆", "随机解锁一辆", "ゲット!"}},
      {"skin.newcolor", {"New\nColor!", "لون\nجديد!", "新配色!", "新配色!", "New\nColor!"}},
      {"play.nearmiss", {"near miss", "نجاة قريبة", "擦肩而过", "擦肩而过", "おっと"}},
      {"continue.completed", {"% Completed", "% مكتمل", "% 完成", "% 完成", "% 達成!"}},
      {"continue.revive", {"Revive", "إحياء", "复活继续", "复活继续", "ふっかつ"}},
      {"continue.continue", {"Tap to continue", "المس للمتابعة", "从头开始", "从头开始", "結構です"}},
      {"clear.pass", {"Level {0}\nPassed!", "المرحلة {0}\nاجتزتها!", "Level {0}\n通关！", "Level {0}\n通关！", "レベル {0}\nクリアー!"}},
      {"clear.newcar", {"Unlock\nNew Car", "افتح\nسيارة جديدة", "解锁新车辆", "解锁新车辆", "新しい車を\nゲット"}},
      {"play.nextlevel", {"Next Level", "المرحلة التالية", "再来一局", "再来一局", "続ける"}},
      {"rate.question", {"Like our game?", "هل أعجبتك لعبتنا؟", "是否喜欢我们的游戏", "是否喜欢我们的游戏", "気に入りましたか？"}},
      {"rate.pleaserate", {"Please rate us.", "قيمنا من فضلك.", "请给我们评价", "请给我们评价", "よろしければ評価をお願いします！"}},
      {"rate.pleasetellus",
       {"Please tell us what you didn't like:", "أخبرنا بما لم يعجبك:", "请告诉我们不足之处", "请告诉我们不足之处",
        "気に入らなかった点を教えてください："}},
  };
  return map;
}
