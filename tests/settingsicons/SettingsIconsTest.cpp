/*
 * Checks the two on/off icons and the gear that unfolds its columns, driven by simulated taps and
 * frames and judged by object state and stored values. The base fixture gives every test its own
 * data folder and preference store, and puts the old folder back at the end. A switch icon takes
 * its value from its own key and copies it into the key Config reads; a tap rewrites both. The
 * gear tests build on the same fixture and step a fixed number of frames, so they depend on the
 * length of the fold and unfold animations.
 */
#include <gtest/gtest.h>

#include <functional>

#include "engine/render/Texture.h"
#include "game/audio/Config.h"
#include "game/services/Haptics.h"
#include "game/ui/settings/SettingIcon.h"
#include "game/ui/settings/SwitchIcon.h"
#include "tests/gameui/GameUiFixture.h"
#include "tests/persistence/PrefsFixture.h"

using namespace engine;
using Korvane::Config;

namespace {

class SettingsIconsTest : public gameui_test::GameUiTest {
 protected:
  SettingsIconsTest() {
    // The folder is switched before the settings are reloaded and the store is opened, so both
    // work on this test's temporary folder; the old path is kept for the destructor.
    previousDataDir = Paths::DataDir();
    Paths::SetDataDir(dir.path());
    Settings::Reload();
    PlayerPrefs::Open(dir / "prefs.sqlite3");
    PlayerPrefsManager::UseCipher(persistence_testing::kPass, persistence_testing::kSalt);
    Tessaly::HapticsManager::SetHapticsActive(true);
    Tessaly::HapticsManager::ClearPlayed();
    canvas = MakeCanvas("Canvas", 1.0f);
  }
  ~SettingsIconsTest() override {
    Tessaly::HapticsManager::SetHapticsActive(true);
    // dir is a member and goes only after this body, so the store is closed while its folder still
    // exists.
    PlayerPrefs::Close();
    Paths::SetDataDir(previousDataDir);
    Settings::Reload();
  }
  std::optional<std::string> Raw(const std::string& key) {
    // Keys are stored encrypted, so the plain key is encrypted again to find its entry, and the
    // same encrypted key is needed to open the value. An absent entry gives nullopt; one that
    // cannot be opened gives an empty string, which matches neither "1" nor "0".
    const std::string platformKey = PlayerPrefsManager::enc().EncryptString(key);
    auto stored = PlayerPrefs::store().GetString(platformKey);
    if (!stored) return std::nullopt;
    return PlayerPrefsManager::enc().OpenValue(*stored, platformKey).value_or("");
  }


 public:
  /// An icon with its two state images, activated once its fields are set.
  template <class Icon>
  Icon* MakeSwitch(const std::string& name, Vector2 pos, const std::string& on, const std::string& off) {
    // The case table's lambdas call this through a plain SettingsIconsTest reference, which a
    // derived test class may not do with a protected member; hence public.
    GameObject* go = MakeElement(name, canvas, pos, {150, 150});
    go->SetActive(false);
    auto* back = go->AddComponent<ui::Image>();
    back->setSpritePath("UI/Sprites/button_blue");
    back->type = ui::Image::Type::Sliced;
    back->border = {48, 48, 48, 48};
    auto* icon = go->AddComponent<Icon>();
    icon->enableState = MakeImage("On", go, {0, 6}, {110, 110});
    icon->disableState = MakeImage("Off", go, {0, 6}, {110, 110});
    icon->enableState->setSpritePath("UI/Ads/Sprites/" + on);
    icon->disableState->setSpritePath("UI/Ads/Sprites/" + off);
    go->SetActive(true);
    return icon;
  }

 protected:
  static void Keep(const ui_test::Pixels& px, const std::string& name) {
    std::string file = std::string(::testing::TempDir()) + name + ".png";
    ASSERT_TRUE(WritePng(file, px.width, px.height, px.rgba));
    std::printf("picture: %s\n", file.c_str());
  }

  storage_testing::TempDir dir;
  std::filesystem::path previousDataDir;
  GameObject* canvas = nullptr;
};

struct SwitchCase {
  const char* name;
  // The icon's own key, written when the player taps.
  const char* key;
  // The key behind Config's answer, overwritten from the icon's own value on activation.
  const char* configKey;
  std::function<Korvane::SwitchIcon*(SettingsIconsTest&)> make;
  std::function<bool()> setting;
};

TEST_F(SettingsIconsTest, SwitchIconsTakeTheirStoredValueAndATapFlipsAndStoresIt) {
  const SwitchCase cases[] = {
      {"sound effects", "SE", Config::CONFIG_SE,
       [](SettingsIconsTest& t) {
         return t.MakeSwitch<Korvane::SeIcon>("SE", {0, 0}, "settings_sound_on", "settings_sound_off");
       },
       [] { return Config::Instance()->CanPlaySound(); }},
      {"vibration", "Vibration", Config::CONFIG_VIRATION,
       [](SettingsIconsTest& t) {
         return t.MakeSwitch<Korvane::VibrationIcon>("Vibration", {0, 0}, "settings_vibration_on",
                                                     "settings_vibration_off");
       },
       [] { return Config::Instance()->CanPlayVibration(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const bool vibration = std::string(c.key) == "Vibration";
    for (bool stored : {true, false}) {
      // A new world drops the last round's icon, and the old canvas with it, so the canvas pointer
      // has to be set again.
      world = std::make_unique<World>();
      canvas = MakeCanvas("Canvas", 1.0f);
      PlayerPrefsManager::DeleteAll();
      // The switch always starts on, and the icon's own key is saved only for off. The on round
      // therefore leans on the default for a missing key, and the off round shows activation
      // turning the switch's stored "1" into "0".
      PlayerPrefsManager::SaveEncryptedBool(c.configKey, true);
      if (!stored) PlayerPrefsManager::SaveEncryptedBool(c.key, false);
      Korvane::SwitchIcon* icon = c.make(*this);

      // Activation copies the icon's own value into the switch, and shows it.
      EXPECT_EQ(c.setting(), stored);
      EXPECT_EQ(Raw(c.configKey), stored ? "1" : "0");
      EXPECT_EQ(icon->enableState->enabled(), stored);
      EXPECT_EQ(icon->disableState->enabled(), !stored);
      EXPECT_EQ(stored ? icon->enableState->color() : icon->disableState->color(),
                stored ? icon->activeColor : icon->deactiveColor);
      if (vibration) {
        EXPECT_EQ(Tessaly::HapticsManager::HapticsActive(), stored);
      }

      Tap({0, 0});
      EXPECT_EQ(c.setting(), !stored);
      EXPECT_EQ(Raw(c.key), !stored ? "1" : "0");
      EXPECT_EQ(Raw(c.configKey), !stored ? "1" : "0");
      EXPECT_EQ(icon->enableState->enabled(), !stored);
      EXPECT_EQ(icon->disableState->enabled(), stored);
      if (vibration) {
        EXPECT_EQ(Tessaly::HapticsManager::HapticsActive(), !stored);
      }

      // A direct call does the same as the tap, and brings the values back to where the round
      // began.
      icon->ChangeMode();
      EXPECT_EQ(c.setting(), stored);
      EXPECT_EQ(Raw(c.key), stored ? "1" : "0");
    }
  }
}

TEST_F(SettingsIconsTest, WithNothingStoredBothSwitchesStartOn) {
  auto* se = MakeSwitch<Korvane::SeIcon>("SE", {-100, 0}, "settings_sound_on", "settings_sound_off");
  auto* vib = MakeSwitch<Korvane::VibrationIcon>("Vib", {100, 0}, "settings_vibration_on", "settings_vibration_off");
  EXPECT_TRUE(Config::Instance()->CanPlaySound());
  EXPECT_TRUE(Config::Instance()->CanPlayVibration());
  EXPECT_TRUE(se->enableState->enabled());
  EXPECT_TRUE(vib->enableState->enabled());
  EXPECT_FALSE(Raw("SE").has_value());  // reading writes nothing
}

// Adds a gear with three icons and two language buttons, all stacked at the origin of their
// column, so any distance read later comes from the unfolding.
class SettingIconTest : public SettingsIconsTest {
 protected:
  SettingIconTest() {
    MakeBackground({0.35f, 0.62f, 0.42f, 1.0f});
    // The panel first, so that the gear draws over it.
    window = MakeImage("Window", canvas, {300, 400}, {220, 700}, {0.14f, 0.19f, 0.35f, 0.85f})->gameObject();
    window->SetActive(false);
    GameObject* go = MakeElement("Gear", canvas, {300, 700}, {150, 150});
    // Inactive until its references are set, so that activation finds both columns and the window
    // already in place.
    go->SetActive(false);
    go->AddComponent<ui::Image>()->setSpritePath("UI/Ads/Sprites/settings_gear");
    GameObject* icons = MakeElement("Icons", canvas, {300, 540}, {0, 0});
    GameObject* languages = MakeElement("Languages", canvas, {-300, 540}, {0, 0});
    const char* sprites[] = {"settings_sound_on", "settings_vibration_on", "settings_gear"};
    for (int i = 0; i < 3; ++i)
      MakeImage("Icon" + std::to_string(i), icons, {0, 0}, {110, 110})
          ->setSpritePath(std::string("UI/Ads/Sprites/") + sprites[i]);
    for (int i = 0; i < 2; ++i) MakeImage("Lang" + std::to_string(i), languages, {0, 0}, {100, 100}, {1, 0.77f, 0.19f, 1});
    gear = go->AddComponent<Korvane::SettingIcon>();
    gear->iconListParent = icons->transform();
    gear->languageParent = languages->transform();
    gear->window = window;
    go->SetActive(true);
  }
  // The position is relative to the column's parent, so a folded button reads 0.
  Vector2 At(Transform* group, int i) {
    return group->GetChild(i)->gameObject()->GetComponent<ui::RectTransform>()->anchoredPosition();
  }
  bool Shown(Transform* group, int i) { return group->GetChild(i)->gameObject()->activeSelf(); }

  Korvane::SettingIcon* gear = nullptr;
  GameObject* window = nullptr;
};

TEST_F(SettingIconTest, ATapUnfoldsBothColumnsAndTheNextFoldsThemAway) {
  Transform* icons = gear->iconListParent.get();
  Transform* langs = gear->languageParent.get();
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(Shown(icons, i));
  for (int i = 0; i < 2; ++i) EXPECT_FALSE(Shown(langs, i));

  Tap({300, 700});
  EXPECT_TRUE(gear->isShown);
  EXPECT_TRUE(window->activeSelf());
  Frames(24);  // past the quarter second and the panel's settling
  EXPECT_NEAR(gear->transform()->localEulerAngles().z, 90.0f, 0.5f);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(Shown(icons, i));
    // Each icon hangs 130 below the one before: 0, -130 and -260. The languages use steps of 120.
    EXPECT_NEAR(At(icons, i).y, -130.0f * i, 0.01f);
  }
  for (int i = 0; i < 2; ++i) EXPECT_NEAR(At(langs, i).y, -120.0f * i, 0.01f);
  EXPECT_NEAR(window->transform()->localScale().x, 1.0f, 1e-3f);
  Keep(Render(), "settings_icons_unfolded");

  gear->ChangeMode();
  EXPECT_FALSE(gear->isShown);
  Frames(3);  // the panel grows towards its overshoot before it shrinks
  EXPECT_GT(window->transform()->localScale().x, 1.02f);
  EXPECT_TRUE(Shown(icons, 2));  // still sliding home
  // With the 3 frames above this makes 20, enough for the fold to finish and hide everything.
  Frames(17);
  EXPECT_NEAR(gear->transform()->localEulerAngles().z, 0.0f, 0.5f);
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(Shown(icons, i));
    EXPECT_NEAR(At(icons, i).y, 0.0f, 0.01f);
  }
  EXPECT_FALSE(Shown(langs, 1));
  EXPECT_FALSE(window->activeSelf());

  // Folding halfway and unfolding again leaves every button out and shown.
  gear->ChangeMode();
  Frames(16);
  gear->ChangeMode();
  Frames(5);
  gear->ChangeMode();
  // Twenty frames is as long as the whole fold took above, so a hide left over from the fold
  // broken off after 5 frames would show here.
  Frames(20);
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(Shown(icons, i));
    EXPECT_NEAR(At(icons, i).y, -130.0f * i, 0.01f);
  }
  EXPECT_TRUE(window->activeSelf());
}

}  // namespace
