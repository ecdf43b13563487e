#pragma once
// The SETTING tab: the three player switches (vibration, sound effects, music), the battery
// saver (30 frames a second, kept in settings.json) and one button per locale. A switch applies and stores at once; a new language is stored and the scene reloads so
// that every text and font is loaded anew.

#include <array>
#include <optional>
#include <string>

#include "engine/ui/Selectable.h"
#include "game/localization/LocaleCode.h"
#include "game/ui/SwitchImage.h"
#include "game/ui/UIWindow.h"

class UISettingWindow : public engine::Script<UISettingWindow, UIWindow> {
 public:
  static constexpr const char* kBgmFormat = "bgm{0}";
  /// The music tracks are bgm1 to bgm3 (bgm4 belongs to the title screen).
  static constexpr int kFirstTrack = 1;
  static constexpr int kTrackEnd = 4;
  static constexpr int kLocaleCount = 5;
  static constexpr const char* UI_RATE = "UI/Services/UIRate";

  /// One locale's button: the button's own image takes its selected or plain sprite, and its
  /// check mark and label plate switch with it.
  struct LanguageEntry {
    LocaleCode code = LocaleCode::en_US;
    engine::Ref<engine::ui::Button> button;
    engine::Ref<SwitchImage> image;
    engine::Ref<SwitchImage> chooseSwitch;
    engine::Ref<SwitchImage> textBgSwitch;
  };

  // One button per locale, in the order of LocaleCode.
  engine::Ref<engine::ui::Button> zhCNBtn;
  engine::Ref<engine::ui::Button> zhTWBtn;
  engine::Ref<engine::ui::Button> enUSBtn;
  engine::Ref<engine::ui::Button> arSABtn;
  engine::Ref<engine::ui::Button> jaJPBtn;
  engine::Ref<engine::ui::Toggle> vibrationToggle;
  engine::Ref<engine::ui::Toggle> soundToggle;
  engine::Ref<engine::ui::Toggle> musicToggle;
  engine::Ref<engine::ui::Toggle> batterySaverToggle;
  /// Rows whose children trade sides in a right-to-left locale.
  engine::Ref<engine::Transform> optionRows;
  /// Opens the rating dialog.
  engine::Ref<engine::ui::Button> rateBtn;
  std::string gameScene = "Main";

  std::optional<LocaleCode> curLangChoose;

  void Start() override;

  /// Picks a locale; with `restart` the texts, fonts and scene are loaded anew.
  void SwitchLanguage(LocaleCode code, bool restart);
  void OnVibrationChanged(bool);
  void OnSoundChanged(bool);
  void OnMusicChanged(bool);
  void OnBatterySaverChanged(bool);
  void OnRateButtonClicked();

  const std::array<LanguageEntry, kLocaleCount>& languages() const { return languages_; }
  /// The platform language number of the built-in in-play texts for a locale.
  static int TranslaterLanguage(LocaleCode code);

  void Reflect(engine::FieldVisitor& v) override;

 private:
  void BindLanguages();
  void ShowOptions();
  static void ShowSwitch(engine::ui::Toggle* toggle, bool on);
  void MirrorRows();

  std::array<LanguageEntry, kLocaleCount> languages_;
};
