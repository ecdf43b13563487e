#include "game/localization/LanguageTranslater.h"

#include "engine/core/Log.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/localization/SystemLanguage.h"

int LanguageTranslater::CurrentLanguage() {
  if (!evaluated_) Reload();
  return currentLanguage_;
}

void LanguageTranslater::Reload() {
  currentLanguage_ = GetLang();
  evaluated_ = true;
}

int LanguageTranslater::GetLang() {
  if (HasUserSetting()) return engine::PlayerPrefs::GetInt(LangSettingByUserKey, kEnglish);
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
                                                              : set.Arabic;
  if (param.empty()) return text;
  try {
    return Tessaly::Format(text, param);
  } catch (const Tessaly::FormatError& e) {
    engine::Log::Error("LanguageTranslater: \"" + std::string(id) + "\" cannot take its " +
                       std::to_string(param.size()) + " arguments: " + e.what());
    return text;
  }
}

void LanguageTranslater::SetLangByUser(int langSetting) {
  if (langSetting == CurrentLanguage()) return;
  engine::PlayerPrefs::SetInt(LangSettingByUserKey, langSetting);
  engine::PlayerPrefs::Save();
  currentLanguage_ = GetLang();
  if (!engine::IsNullOrEmpty(OnChangedLang())) OnChangedLang().Invoke();
}

int LanguageTranslater::AddActiveChangeListener(std::function<void()> action) {
  const int id = OnChangedLang().Add(action);
  if (action) action();
  return id;
}

engine::Event<>& LanguageTranslater::OnChangedLang() {
  static engine::Event<> event;
  return event;
}

const std::map<std::string, LanguageTranslater::LangSet, std::less<>>& LanguageTranslater::langMap() {
  static const std::map<std::string, LangSet, std::less<>> map = {
      {"common.operation", {"1. Tap & Hold", "1. ホールドで進む", "1. 轻按前进", "1. 轻按前进"}},
      {"common.operation2", {"2. Release", "2. 離して止まる", "2. 松开停车", "2. 松开停车"}},
      {"title.best", {"Best : ", "Best : ", "最佳 : ", "最佳 : "}},
      {"title.garage", {"GARAGE", "ガレージ", "车库", "车库"}},
      {"skin.get", {"UNLOCK RANDOM", "ゲット!", "随机解锁一辆", "随机解锁一辆"}},
      {"skin.newcolor", {"New\nColor!", "New\nColor!", "新配色!", "新配色!"}},
      {"play.nearmiss", {"near miss", "おっと", "擦肩而过", "擦肩而过"}},
      {"continue.completed", {"% Completed", "% 達成!", "% 完成", "% 完成"}},
      {"continue.revive", {"Revive", "ふっかつ", "复活继续", "复活继续"}},
      {"continue.continue", {"Tap to continue", "結構です", "从头开始", "从头开始"}},
      {"clear.pass", {"Level {0}\nPassed!", "レベル {0}\nクリアー!", "Level {0}\n通关！", "Level {0}\n通关！"}},
      {"clear.newcar", {"Unlock\nNew Car", "新しい車を\nゲット", "解锁新车辆", "解锁新车辆"}},
      {"play.nextlevel", {"Next Level", "続ける", "再来一局", "再来一局"}},
      {"rate.question", {"Like our game?", "気に入りましたか？", "是否喜欢我们的游戏", "是否喜欢我们的游戏"}},
      {"rate.pleaserate", {"Please rate us.", "よろしければ評価をお願いします！", "请给我们评价", "请给我们评价"}},
      {"rate.pleasetellus",
       {"Please tell us what you didn't like:", "気に入らなかった点を教えてください：", "请告诉我们不足之处",
        "请告诉我们不足之处"}},
  };
  return map;
}
