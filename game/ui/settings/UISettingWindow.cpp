/*
 * Connects the settings tab to the stored options and the current locale. Start binds the language
 * buttons, marks the locale in use and shows the options, then attaches the handlers. Each toggle
 * handler flips the stored option, applies it and redraws the toggle through ShowSwitch. A
 * language pick goes through SwitchLanguage, which also resets the text caches and reloads the
 * scene.
 */
#include "game/ui/settings/UISettingWindow.h"

#include "engine/core/Random.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/audio/Config.h"
#include "game/audio/SoundManager.h"
#include "game/localization/CompositeFormat.h"
#include "game/localization/LanguageTranslater.h"
#include "game/localization/Localization.h"
#include "game/persistence/WindowSettings.h"
#include "game/services/Haptics.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIText.h"
#include "game/ui/services/RtlMirror.h"

CROSSWAY_REGISTER_COMPONENT(UISettingWindow);

namespace {

// Finds the SwitchImage on the component's own object when child is null, otherwise on the named
// child. A missing button, child or component gives null, which the callers check for.
SwitchImage* SwitchOn(engine::Component* c, const char* child) {
  if (!c) return nullptr;
  if (!child) return c->GetComponent<SwitchImage>();
  engine::Transform* t = c->transform()->Find(child);
  return t ? t->GetComponent<SwitchImage>() : nullptr;
}

}  // namespace

// Locales without a case of their own, en_US among them, fall back to English.
int UISettingWindow::TranslaterLanguage(LocaleCode code) {
  switch (code) {
    case LocaleCode::zh_CN: return LanguageTranslater::kChinese;
    case LocaleCode::zh_TW: return LanguageTranslater::kChineseTraditional;
    case LocaleCode::ar_SA: return LanguageTranslater::kArabic;
    case LocaleCode::ja_JP: return LanguageTranslater::kJapanese;
    default: return LanguageTranslater::kEnglish;
  }
}

void UISettingWindow::Start() {
  // The entries must be filled first, because SwitchLanguage marks the current locale by walking
  // them.
  BindLanguages();
  SwitchLanguage(Localization::Instance()->localeCode(), false);
  ShowOptions();
  if (vibrationToggle) vibrationToggle->onValueChanged.Add(this, &UISettingWindow::OnVibrationChanged);
  if (soundToggle) soundToggle->onValueChanged.Add(this, &UISettingWindow::OnSoundChanged);
  if (musicToggle) musicToggle->onValueChanged.Add(this, &UISettingWindow::OnMusicChanged);
  if (batterySaverToggle) batterySaverToggle->onValueChanged.Add(this, &UISettingWindow::OnBatterySaverChanged);
  if (rateBtn) rateBtn->onClick.Add(this, &UISettingWindow::OnRateButtonClicked);
  if (Localization::Instance()->localeCode() == LocaleCode::ar_SA) MirrorRows();
}

void UISettingWindow::OnRateButtonClicked() { UIManager::Instance()->PushWindow(UI_RATE, true, false); }

void UISettingWindow::BindLanguages() {
  const std::array<std::pair<LocaleCode, engine::ui::Button*>, kLocaleCount> buttons = {{
      {LocaleCode::zh_CN, zhCNBtn.get()},
      {LocaleCode::zh_TW, zhTWBtn.get()},
      {LocaleCode::en_US, enUSBtn.get()},
      {LocaleCode::ar_SA, arSABtn.get()},
      {LocaleCode::ja_JP, jaJPBtn.get()},
  }};
  // The click handlers hold a Ref, not a bare pointer, and do nothing once the window is gone.
  engine::Ref<UISettingWindow> self(this);
  for (size_t i = 0; i < buttons.size(); ++i) {
    LanguageEntry& e = languages_[i];
    e.code = buttons[i].first;
    e.button = buttons[i].second;
    e.image = SwitchOn(e.button.get(), nullptr);
    e.chooseSwitch = SwitchOn(e.button.get(), "Choose");
    e.textBgSwitch = SwitchOn(e.button.get(), "TextBg");
    // An entry without a button keeps its code and null images, so the array stays complete and
    // the loops in SwitchLanguage pass over it.
    if (!e.button) continue;
    // The click itself does not say which locale was picked, so each handler captures its own
    // code.
    e.button->onClick.Add([self, code = e.code] {
      if (self) self->SwitchLanguage(code, true);
    });
  }
}

void UISettingWindow::SwitchLanguage(LocaleCode code, bool restart) {
  // Picking the marked locale again causes no reload. curLangChoose starts empty, so the first
  // call from Start gets through whatever the locale is.
  if (curLangChoose == code) return;
  curLangChoose = code;
  // All entries are switched off before the match is switched on, so the previous pick needs no
  // tracking.
  for (LanguageEntry& e : languages_) {
    if (e.image) e.image->SwitchImageByStatus(false);
    if (e.chooseSwitch) e.chooseSwitch->SwitchImageByStatus(false);
    if (e.textBgSwitch) e.textBgSwitch->SwitchImageByStatus(false);
  }
  // Showing the locale in use stores nothing: the device's language keeps deciding until the
  // player picks one.
  if (restart) Localization::Instance()->SetLocale(code);
  for (LanguageEntry& e : languages_) {
    if (e.code != code) continue;
    if (e.image) e.image->SwitchImageByStatus(true);
    if (e.chooseSwitch) e.chooseSwitch->SwitchImageByStatus(true);
    if (e.textBgSwitch) e.textBgSwitch->SwitchImageByStatus(true);
  }
  if (!restart) return;
  // The in-play texts follow the same pick.
  LanguageTranslater::SetLangByUser(TranslaterLanguage(code));
  // The loaded strings and fonts must be dropped before the scene loads, or its texts could be
  // built from the old language's.
  Localization::Instance()->ClearDic();
  UIText::ClearFont();
  engine::World::current().LoadScene(gameScene);
}

void UISettingWindow::ShowSwitch(engine::ui::Toggle* toggle, bool on) {
  if (!toggle) return;
  // Setting the value silently matters: the handlers flip the stored option on every notification,
  // so a notifying set would flip it straight back.
  toggle->SetIsOnWithoutNotify(on);
  if (SwitchImage* s = toggle->GetComponent<SwitchImage>()) {
    s->SwitchObjByStatus(on);
    s->SwitchImageByStatus(on);
  }
}

void UISettingWindow::ShowOptions() {
  Korvane::Config* config = Korvane::Config::Instance();
  ShowSwitch(vibrationToggle.get(), config->CanPlayVibration());
  ShowSwitch(soundToggle.get(), config->CanPlaySound());
  ShowSwitch(musicToggle.get(), config->CanPlayBackgroundMusic());
  ShowSwitch(batterySaverToggle.get(), window_settings::BatterySaver());
}

// A toggle's own value is not trusted: the stored option flips, whatever the toggle reports.

void UISettingWindow::OnVibrationChanged(bool) {
  Korvane::Config* config = Korvane::Config::Instance();
  const bool on = !config->CanPlayVibration();
  config->SetCanPlayVibration(on);
  // The haptics manager has a switch of its own, which must follow the option.
  Tessaly::HapticsManager::SetHapticsActive(on);
  ShowSwitch(vibrationToggle.get(), on);
}

void UISettingWindow::OnSoundChanged(bool) {
  Korvane::Config* config = Korvane::Config::Instance();
  const bool on = !config->CanPlaySound();
  config->SetCanPlaySound(on);
  // Effects already playing stop with the switch, not when they run out.
  if (!on)
    for (const auto& audio : Korvane::SoundManager::Instance()->soundList())
      if (audio->MyAudio && audio->MyAudio->isPlaying()) audio->Stop();
  ShowSwitch(soundToggle.get(), on);
}

void UISettingWindow::OnMusicChanged(bool) {
  Korvane::Config* config = Korvane::Config::Instance();
  const bool on = !config->CanPlayBackgroundMusic();
  config->SetCanPlayBackgroundMusic(on);
  Korvane::SoundManager* sound = Korvane::SoundManager::Instance();
  // Turning music on resumes a track that was started earlier; only when there is none is a new
  // one drawn.
  if (!on) {
    sound->StopBGM();
  } else if (sound->IsBGMPlayed()) {
    sound->ResumeBGM();
  } else {
    // The upper end is exclusive, so Range(1, 4) yields 1, 2 or 3; a 2 becomes "bgm2".
    const int track = engine::Random::Range(kFirstTrack, kTrackEnd);
    sound->PlayBGM(Tessaly::Format(kBgmFormat, {track}), true);
  }
  ShowSwitch(musicToggle.get(), on);
}

void UISettingWindow::OnBatterySaverChanged(bool) {
  // What the settings hold after the write is shown: a file that cannot be written, or the
  // environment's CROSSWAY_DISPLAY_BATTERY_SAVER, keeps the switch where it was.
  window_settings::SetBatterySaver(!window_settings::BatterySaver());
  ShowSwitch(batterySaverToggle.get(), window_settings::BatterySaver());
}

void UISettingWindow::MirrorRows() {
  if (!optionRows) return;
  // Each child of optionRows is one row, and the mirroring applies to that row's children, so the
  // order of the rows themselves stays.
  for (int r = 0; r < optionRows->childCount(); ++r) rtl_layout::MirrorChildren(optionRows->GetChild(r));
}

void UISettingWindow::Reflect(engine::FieldVisitor& v) {
  v.Field("zhCNBtn", zhCNBtn);
  v.Field("zhTWBtn", zhTWBtn);
  v.Field("enUSBtn", enUSBtn);
  v.Field("arSABtn", arSABtn);
  v.Field("jaJPBtn", jaJPBtn);
  v.Field("vibrationToggle", vibrationToggle);
  v.Field("soundToggle", soundToggle);
  v.Field("musicToggle", musicToggle);
  v.Field("batterySaverToggle", batterySaverToggle);
  v.Field("optionRows", optionRows);
  v.Field("rateBtn", rateBtn);
  v.Field("gameScene", gameScene);
}
