/*
 * Drives the settings window through taps and checks that each choice takes effect, is stored and
 * is still there after a restart. StartTitle builds a title scene over the current store, so
 * calling it twice in a test plays a restart; OpenSettings then taps through to the window. A
 * language pick asks for a scene reload, which is only counted here, so a test has to call
 * StartTitle itself to see the new language. Pointers from before a StartTitle belong to the old
 * world and must be fetched again.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/scene/World.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/audio/Config.h"
#include "game/audio/SoundManager.h"
#include "game/localization/LanguageTranslater.h"
#include "game/localization/SystemLanguage.h"
#include "game/persistence/WindowSettings.h"
#include "game/services/Haptics.h"
#include "game/ui/play/UIMainWindow.h"
#include "game/ui/settings/UISettingWindow.h"
#include "tests/resultwindows/ResultFixture.h"

namespace {

using Korvane::Config;
using Korvane::SoundManager;

class SettingWindowTest : public result_test::ResultTest {
 protected:
  ~SettingWindowTest() override {
    // The language override, the translator's loaded texts and the haptics switch live outside the
    // scene, so they are put back by hand for the next test. The override goes first, so that the
    // translator reloads without it.
    SystemLanguages::SetOverride(std::nullopt);
    LanguageTranslater::Reload();
    Tessaly::HapticsManager::SetHapticsActive(true);
  }

  /// The title screen of a fresh scene with nothing chosen for the locale: the device decides.
  void StartTitle() {
    world = std::make_unique<engine::World>();
    world->SetSceneBuilder([this](engine::World&, const std::string&) {
      // Counts the call and builds nothing. The count runs on across StartTitle, which is why a
      // second language pick in one test expects 2.
      ++reloads;
      return true;
    });
    // With the old instance gone, the next use picks the locale afresh, from the stored pick or,
    // failing that, from the device.
    Korvane::Singleton<Localization>::Destroy();
    UIText::ClearFont();
    LevelManager::Instance()->Init();
    gm = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
    Frames(2);
  }

  /// Taps the SETTING tab as a player would.
  UISettingWindow* OpenSettings() {
    auto* main = world->FindObjectOfType<UIMainWindow>();
    if (!main || !main->settingBtn) return nullptr;
    Tap(Centre(main->settingBtn.get()));
    Frames(1);
    const auto& open = UIManager::Instance()->windows();
    // The last window in the list is the one just opened; the result is null too when that is some
    // other window.
    return open.empty() ? nullptr : open.back()->GetComponent<UISettingWindow>();
  }

  static bool SwitchShowsOn(engine::ui::Toggle* t) {
    auto* s = t->GetComponent<SwitchImage>();
    // Both halves must agree, so a false answer also covers a switch with both images showing or
    // neither.
    return s->onObj->activeSelf() && !s->offObj->activeSelf();
  }
  static bool Highlighted(const UISettingWindow::LanguageEntry& e) {
    return e.image->image->sprite() == e.image->onSprite && e.chooseSwitch->image->sprite() == e.chooseSwitch->onSprite;
  }
  static const UISettingWindow::LanguageEntry& Entry(UISettingWindow* w, LocaleCode code) {
    for (const auto& e : w->languages())
      if (e.code == code) return e;
    throw std::runtime_error("no button");
  }
  std::string StoredLocale() { return PlayerPrefsManager::LoadEncryptedString(Localization::kLocalizationPrefsKey, ""); }
  engine::AudioSource* Music() { return SoundManager::Instance()->backgroundAudioSource(); }
};

TEST_F(SettingWindowTest, MutingStopsSoundAndMusicAtOnceAndEveryChoiceSurvivesARestart) {
  StartTitle();
  UISettingWindow* w = OpenSettings();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(Music()->isPlaying()) << "the title screen plays its track";
  SoundManager* sound = SoundManager::Instance();
  const int id = sound->Play(Korvane::SoundType::SE, engine::AudioClip::Load("Sound/button_click"));
  // The id doubles as the index into soundList, and -1 means the sound was refused, so it is
  // checked before the cast to an unsigned type.
  ASSERT_GE(id, 0);
  engine::AudioSource* effect = sound->soundList()[static_cast<size_t>(id)]->MyAudio.get();
  ASSERT_TRUE(effect->isPlaying());
  for (auto* t : {w->soundToggle.get(), w->musicToggle.get(), w->vibrationToggle.get()}) EXPECT_TRUE(SwitchShowsOn(t));

  Tap(Centre(w->soundToggle.get()));
  EXPECT_FALSE(effect->isPlaying()) << "an effect under way stops with the switch";
  EXPECT_FALSE(Config::Instance()->CanPlaySound());
  EXPECT_EQ(sound->Play(Korvane::SoundType::SE, engine::AudioClip::Load("Sound/button_click")), -1);
  Tap(Centre(w->musicToggle.get()));
  EXPECT_FALSE(Music()->isPlaying());
  Tap(Centre(w->vibrationToggle.get()));
  EXPECT_FALSE(Tessaly::HapticsManager::HapticsActive());
  EXPECT_FALSE(Tessaly::HapticsManager::Play(Tessaly::HapticTypes::LightImpact));
  for (auto* t : {w->soundToggle.get(), w->musicToggle.get(), w->vibrationToggle.get()}) EXPECT_FALSE(SwitchShowsOn(t));
  EXPECT_EQ(reloads, 0) << "switches apply without a reload";

  // A restart: a new scene over the same store.
  StartTitle();
  EXPECT_FALSE(Music()->isPlaying()) << "the title track stays silent";
  EXPECT_FALSE(Config::Instance()->CanPlaySound());
  EXPECT_FALSE(Config::Instance()->CanPlayVibration());
  w = OpenSettings();
  ASSERT_NE(w, nullptr);
  for (auto* t : {w->soundToggle.get(), w->musicToggle.get(), w->vibrationToggle.get()}) EXPECT_FALSE(SwitchShowsOn(t));

  // Music back on with no track played in this scene starts one of the three play tracks.
  ASSERT_EQ(Music()->clip(), nullptr);
  // No clip has been set since the restart, so the one found next can only come from this tap.
  Tap(Centre(w->musicToggle.get()));
  ASSERT_TRUE(Music()->isPlaying());
  const std::string track = Music()->clip()->name();
  EXPECT_TRUE(track == "bgm1" || track == "bgm2" || track == "bgm3") << track;
  EXPECT_TRUE(Music()->loop());
  EXPECT_TRUE(SwitchShowsOn(w->musicToggle.get()));
}

TEST_F(SettingWindowTest, TheBatterySaverIsKeptInTheSettingsFileAndHoldsTheFrameRateFromTheNextFrame) {
  StartTitle();
  UISettingWindow* w = OpenSettings();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->batterySaverToggle);
  engine::ui::Toggle* toggle = w->batterySaverToggle.get();
  EXPECT_FALSE(SwitchShowsOn(toggle));
  EXPECT_EQ(window_settings::PacedFrameRate(60), 60);
  auto stored = [this] {
    std::ifstream in(dir / "settings.json");
    // With exceptions turned off, a file that does not parse gives a discarded value, which the
    // is_object check catches.
    return nlohmann::json::parse(in, nullptr, false);
  };
  for (const bool on : {true, false}) {
    SCOPED_TRACE(on);
    Tap(Centre(toggle));
    Frames(1);
    EXPECT_EQ(SwitchShowsOn(toggle), on);
    EXPECT_EQ(window_settings::BatterySaver(), on);
    EXPECT_EQ(window_settings::PacedFrameRate(60), on ? 30 : 60);
    EXPECT_EQ(window_settings::PacedFrameRate(0), on ? 30 : 0) << "an unpaced loop is held too";
    const nlohmann::json doc = stored();
    ASSERT_TRUE(doc.is_object());
    // The saver sits inside a display object, while the name below is one flat key with a dot in
    // it.
    EXPECT_EQ(doc["display"]["batterySaver"], on);
    EXPECT_EQ(doc["ads.videoSeconds"], 1.5) << "the other settings stay";
  }

  // A settings file that is not JSON is left as it is, and so is the switch.
  UseSettings("{broken");
  // Set up before the tap, so that the error logged by the failed save falls inside the capture.
  engine::LogCapture log;
  Tap(Centre(toggle));
  Frames(1);
  EXPECT_FALSE(SwitchShowsOn(toggle));
  EXPECT_EQ(window_settings::PacedFrameRate(60), 60);
  EXPECT_TRUE(log.ContainsSubstring(engine::LogLevel::Error, "the battery saver is not saved"));
  std::ifstream in(dir / "settings.json");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "{broken");
}

TEST_F(SettingWindowTest, ALanguagePickReloadsTheSceneAndWinsOverTheDeviceFromThenOn) {
  // Set before the title starts, because the locale is chosen then.
  SystemLanguages::SetOverride(SystemLanguage::ChineseTraditional);
  StartTitle();
  UISettingWindow* w = OpenSettings();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(Localization::Instance()->localeCode(), LocaleCode::zh_TW);
  for (const auto& e : w->languages()) EXPECT_EQ(Highlighted(e), e.code == LocaleCode::zh_TW) << static_cast<int>(e.code);
  EXPECT_EQ(StoredLocale(), "") << "showing the device's language stores nothing";

  Tap(Centre(Entry(w, LocaleCode::zh_TW).button.get()));
  EXPECT_EQ(reloads, 0) << "the language in use: nothing happens";
  EXPECT_EQ(StoredLocale(), "");

  Tap(Centre(Entry(w, LocaleCode::ja_JP).button.get()));
  EXPECT_EQ(reloads, 1);
  EXPECT_EQ(StoredLocale(), "ja-JP");
  EXPECT_TRUE(Localization::Instance()->stringsDict().empty()) << "texts are loaded anew with the scene";
  // The pick is stored twice: as a locale name for Localization and as a number for
  // LanguageTranslater. Both must change, or texts from the two would appear in different
  // languages.
  EXPECT_EQ(engine::PlayerPrefs::GetInt(LanguageTranslater::LangSettingByUserKey, 0), LanguageTranslater::kJapanese);

  // Next start, on the same Chinese device.
  LanguageTranslater::Reload();
  // The device override is still Chinese, so Japanese here can only come from the stored pick.
  StartTitle();
  EXPECT_EQ(Localization::Instance()->localeCode(), LocaleCode::ja_JP);
  EXPECT_EQ(Localization::Instance()->GetString(Language::SETTING), "設定");
  EXPECT_EQ(LanguageTranslater::Loc("clear.pass", {7}), "レベル 7\nクリアー!");
  w = OpenSettings();
  ASSERT_NE(w, nullptr);
  for (const auto& e : w->languages()) EXPECT_EQ(Highlighted(e), e.code == LocaleCode::ja_JP);

  Tap(Centre(Entry(w, LocaleCode::ar_SA).button.get()));
  EXPECT_EQ(reloads, 2);
  // LanguageTranslater keeps its language outside the scene, so a restart has to reload it
  // separately.
  LanguageTranslater::Reload();
  StartTitle();
  EXPECT_EQ(Localization::Instance()->localeCode(), LocaleCode::ar_SA);
  w = OpenSettings();
  ASSERT_NE(w, nullptr);
  // Right to left: each option row puts its icon on the right and its switch on the left.
  auto* row = w->optionRows->Find("Sound");
  ASSERT_NE(row, nullptr);
  EXPECT_GT(row->Find("Icon")->GetComponent<engine::ui::RectTransform>()->anchoredPosition().x, 0.0f);
  EXPECT_LT(row->Find("Switch")->GetComponent<engine::ui::RectTransform>()->anchoredPosition().x, 0.0f);
  EXPECT_EQ(row->Find("Label")->GetComponent<engine::ui::Text>()->alignment, engine::ui::TextAnchor::MiddleRight);
}

// The in-play headline of a cleared level reads in the player's language; in Arabic it is Arabic,
// shaped into joined letter forms, with the level number kept.
TEST_F(SettingWindowTest, TheLevelClearHeadlineIsArabicInArabic) {
  engine::PlayerPrefs::SetInt(LanguageTranslater::LangSettingByUserKey, LanguageTranslater::kArabic);
  // Makes the translator read the number just written; no window or scene is needed for this text.
  LanguageTranslater::Reload();
  const std::string headline = LanguageTranslater::Loc("clear.pass", {7});
  bool arabicForms = false, kana = false;
  for (size_t i = 0; i < headline.size();) {
    char32_t c = 0;
    const unsigned char b = static_cast<unsigned char>(headline[i]);
    // Length of the UTF-8 sequence, from its first byte. The text must be well formed, as the
    // bytes that follow are taken by count.
    const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    // Strips the length marker: for three bytes, 0xFF >> 4 keeps the low 4 bits. The bytes E3 82
    // AF give 3, then 0xC2, then 0x30AF, a katakana letter.
    c = n == 1 ? b : b & (0xFF >> (n + 1));
    for (int k = 1; k < n; ++k) c = (c << 6) | (static_cast<unsigned char>(headline[i + k]) & 0x3F);
    i += static_cast<size_t>(n);
    if (c >= 0xFE70 && c <= 0xFEFF) arabicForms = true;  // presentation forms B: joined letters
    // Hiragana and katakana: finding one would mean that the Japanese headline was shown.
    if (c >= 0x3040 && c <= 0x30FF) kana = true;
  }
  EXPECT_TRUE(arabicForms) << headline;
  EXPECT_FALSE(kana) << headline;
  EXPECT_NE(headline.find('7'), std::string::npos);
  EXPECT_NE(headline.find('\n'), std::string::npos) << "two lines, as in every language";
}

}  // namespace
