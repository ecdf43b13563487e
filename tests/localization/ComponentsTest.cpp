/*
 * Runs the localization components on scene objects whose text, picture and colour views are
 * fakes, and checks what reaches those views. Texts and pictures are looked up by key in a locale
 * file written by the fixture and appear once a frame has run. The language buttons instead follow
 * LanguageTranslater, whose language is shared static state: a stored pick needs a Reload before
 * the list is shown, while a click changes the language and the highlight directly.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/core/EnumUtil.h"
#include "game/localization/LanguageButton.h"
#include "game/localization/LocalizedText.h"
#include "tests/localization/FakeViews.h"
#include "tests/localization/LocaleFixture.h"

namespace {

using namespace locale_testing;

class LocalizedComponentsTest : public LocaleTest {
 protected:
  // The locale is loaded before a test creates its objects, so the keys can be resolved in their
  // first frame. Key 900 holds a picture name, not a text to display.
  LocalizedComponentsTest() {
    WriteLocale("en-US", R"({"4": "Garage", "900": "title_en"})");
    EXPECT_TRUE(loc().Init());
  }
  engine::GameObject* Object(const char* name) { return engine::GameObject::Create(name); }
};

TEST_F(LocalizedComponentsTest, TextsAndPicturesFollowTheirKeysWhenTheSceneStarts) {
  auto* title = Object("Title");
  auto* text = title->AddComponent<FakeText>();
  title->AddComponent<LocalizedText>()->languageID = 4;
  auto* plain = Object("Plain");
  auto* plainText = plain->AddComponent<FakeText>();
  // With languageID left at its default the component must not touch the authored text.
  plain->AddComponent<LocalizedText>();
  auto* banner = Object("Banner");
  auto* sprite = banner->AddComponent<FakeSprite>();
  banner->AddComponent<LocalizedImage>()->spriteID = 900;
  auto* unknown = Object("Unknown");
  auto* unknownText = unknown->AddComponent<FakeText>();
  unknown->AddComponent<LocalizedText>()->languageID = 77;

  // Adding the component changes nothing yet; the lookup happens in the first frame.
  EXPECT_EQ(text->text(), "authored");
  Frames(1);
  EXPECT_EQ(text->text(), "Garage");
  EXPECT_EQ(plainText->text(), "authored");
  // The value found under key 900 is appended to a fixed folder, so a locale file can choose its
  // own picture.
  EXPECT_EQ(sprite->shown, "LocalizedImage/title_en");
  EXPECT_EQ(unknownText->text(), "[NOT FOUND]");
}

TEST_F(LocalizedComponentsTest, AKeyWithNothingToShowItIsReported) {
  Object("Bare")->AddComponent<LocalizedText>()->languageID = 4;
  // The capture has to exist before the frame in which the missing view is noticed.
  engine::LogCapture log;
  Frames(1);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
  EXPECT_TRUE(log.ContainsSubstring(engine::LogLevel::Warning, "\"Bare\""));
}

class LanguageButtonTest : public LocaleTest {
 protected:
  LanguageButtonTest() {
    panel = engine::GameObject::Create("Languages");
    // Hidden while it is being filled, so a test's SetActive(true) shows a list that already has
    // its three buttons.
    panel->SetActive(false);
    list = panel->AddComponent<LanguageButtonList>();
    for (auto type : {LanguageButton::LangType::English, LanguageButton::LangType::Japanese,
                      LanguageButton::LangType::ChineseSimplified}) {
      auto* object = engine::GameObject::Create(EnumUtil::GetString(type));
      object->transform()->SetParent(panel->transform());
      auto* shadow = engine::GameObject::Create("Shadow");
      shadow->transform()->SetParent(object->transform());
      auto* button = object->AddComponent<LanguageButton>();
      button->langType = type;
      button->activeColor = {1.0f, 0.9f, 0.5f, 1.0f};
      button->deactiveColor = {0.6f, 0.6f, 0.6f, 1.0f};
      button->shadowImage = shadow;
      button->myList = list;
      // faces, shadows, buttons and buttonList share one index: 0 is English, 1 Japanese, 2
      // Simplified Chinese. The tests rely on this order.
      faces.push_back(object->AddComponent<FakeColor>());
      shadows.push_back(shadow->AddComponent<FakeColor>());
      buttons.push_back(button);
      list->buttonList.push_back(button);
    }
  }

  /// Which buttons show the active colour, in list order.
  std::vector<bool> Active() const {
    std::vector<bool> out;
    for (size_t i = 0; i < buttons.size(); ++i) {
      out.push_back(faces[i]->color() == buttons[i]->activeColor);
      // A fake starts out black, which is neither colour, so a button that was never painted fails
      // here.
      EXPECT_EQ(faces[i]->color() == buttons[i]->activeColor || faces[i]->color() == buttons[i]->deactiveColor, true);
    }
    return out;
  }

  engine::GameObject* panel = nullptr;
  LanguageButtonList* list = nullptr;
  std::vector<LanguageButton*> buttons;
  std::vector<FakeColor*> faces, shadows;
};

TEST_F(LanguageButtonTest, ShowingTheListHighlightsTheLanguageInUse) {
  // Language 41 has no button of its own in this list, and the highlight falls to English.
  const std::pair<int, std::vector<bool>> cases[] = {
      {40, {false, false, true}},
      {22, {false, true, false}},
      {10, {true, false, false}},
      {41, {true, false, false}},
  };
  for (const auto& [language, expected] : cases) {
    engine::PlayerPrefs::SetInt(LanguageTranslater::LangSettingByUserKey, language);
    LanguageTranslater::Reload();
    panel->SetActive(true);
    EXPECT_EQ(Active(), expected) << language;
    // Hiding again makes the next pass a fresh showing, which is when the highlight is expected to
    // update.
    panel->SetActive(false);
  }
}

TEST_F(LanguageButtonTest, AClickPicksTheLanguageAndMovesTheHighlight) {
  panel->SetActive(true);
  int changes = 0;
  LanguageTranslater::OnChangedLang().Add([&] { ++changes; });

  buttons[2]->ChangeMode();
  EXPECT_EQ(LanguageTranslater::CurrentLanguage(), 40);
  EXPECT_EQ(Active(), (std::vector<bool>{false, false, true}));
  // The shadow is the face colour less 0.2 in red, green and blue, with alpha kept: 1.0, 0.9, 0.5
  // becomes 0.8, 0.7, 0.3. An inactive face of 0.6 gives 0.4.
  const engine::Color shadow = shadows[2]->color();
  EXPECT_FLOAT_EQ(shadow.r, 0.8f);
  EXPECT_FLOAT_EQ(shadow.g, 0.7f);
  EXPECT_FLOAT_EQ(shadow.b, 0.3f);
  EXPECT_FLOAT_EQ(shadow.a, 1.0f);
  EXPECT_FLOAT_EQ(shadows[0]->color().r, 0.4f);

  EXPECT_TRUE(buttons[1]->CallHandler("ChangeMode"));
  EXPECT_EQ(LanguageTranslater::CurrentLanguage(), 22);
  EXPECT_EQ(Active(), (std::vector<bool>{false, true, false}));
  // One notice for each of the two clicks; repainting the buttons raises no further ones.
  EXPECT_EQ(changes, 2);
}

}  // namespace
