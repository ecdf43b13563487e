/*
 * Checks how the localization picks a locale, loads its texts and turns a key into the string
 * shown. Each test runs on small locale files written to a temporary folder, with the device
 * language and the preference store under its control. SetLocale stores a choice, Init reads the
 * matching asset into the dictionary, and GetString looks up, fills and, for Arabic, shapes the
 * text. Init merges into what is already held, so tests call Destroy first when they need an empty
 * dictionary. The last tests cover the plain lookups for fonts, locale codes and system language
 * names.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/text/ArabicShaper.h"
#include "game/localization/CorrelateLanguage.h"
#include "tests/localization/LocaleFixture.h"

namespace {

using locale_testing::LocaleTest;

// The files differ on purpose. Only English has key 500, and Traditional Chinese and Japanese have
// key 1 alone, so a test can tell merged texts from replaced ones. Arabic holds "###", "####" and
// "{0}", one text for each way of placing a value.
class LocalizationTest : public LocaleTest {
 protected:
  LocalizationTest() {
    WriteLocale("en-US", R"({"1": "Hold to drive", "35": "Level {0}", "500": "only in English"})");
    WriteLocale("zh-CN", R"({"1": "按住前进", "35": "第{0}关"})");
    WriteLocale("zh-TW", R"({"1": "按住前進"})");
    WriteLocale("ja-JP", R"({"1": "長押しで進む"})");
    WriteLocale("ar-SA", R"({"1": "اضغط للقيادة", "25": "النتيجة: ###", "34": "####", "35": "المرحلة {0}"})");
  }
};

TEST_F(LocalizationTest, FirstStartTakesTheDeviceLocaleAndStoresNothing) {
  // A null text skips the text check. Arabic needs this because GetString returns the shaped form,
  // which differs from the letters in the file.
  struct Case {
    SystemLanguage device;
    LocaleCode expected;
    const char* text;
  };
  // A Japanese device starts in English although a Japanese asset exists, so Japanese is reached
  // only by choosing it. Unknown devices also get English.
  const Case cases[] = {
      {SystemLanguage::ChineseTraditional, LocaleCode::zh_TW, "按住前進"},
      {SystemLanguage::ChineseSimplified, LocaleCode::zh_CN, "按住前进"},
      {SystemLanguage::Arabic, LocaleCode::ar_SA, nullptr},
      {SystemLanguage::English, LocaleCode::en_US, "Hold to drive"},
      {SystemLanguage::Japanese, LocaleCode::en_US, "Hold to drive"},
      {SystemLanguage::Unknown, LocaleCode::en_US, "Hold to drive"},
  };
  for (const auto& c : cases) {
    // A new instance reports zh_CN until Init has worked out the real locale, so localeCode must
    // not be relied on before that.
    Localization::Destroy();
    SystemLanguages::SetOverride(c.device);
    EXPECT_EQ(loc().localeCode(), LocaleCode::zh_CN) << "before Init";
    ASSERT_TRUE(loc().Init());
    EXPECT_EQ(loc().localeCode(), c.expected);
    if (c.text) {
      EXPECT_EQ(loc().GetString(Language::PRESS_FORWARD), c.text);
    }
    // Later cases depend on this: a stored locale would win over the next device language set by
    // the override.
    EXPECT_FALSE(StoredLocale());
  }
}

TEST_F(LocalizationTest, AChosenLocaleTakesEffectAtTheNextInit) {
  ASSERT_TRUE(loc().Init());
  // The code and the stored text change at once, but the dictionary still holds English until the
  // next Init, so GetString(1) stays "Hold to drive".
  loc().SetLocale(LocaleCode::ja_JP);
  EXPECT_EQ(StoredLocale(), "ja-JP");
  EXPECT_EQ(loc().localeCode(), LocaleCode::ja_JP);
  EXPECT_EQ(loc().GetString(1), "Hold to drive");

  // The settings window clears the texts and reloads the scene.
  loc().ClearDic();
  Localization::Destroy();
  ASSERT_TRUE(loc().Init());
  EXPECT_EQ(loc().localeCode(), LocaleCode::ja_JP);
  EXPECT_EQ(loc().GetString(1), "長押しで進む");
  // The Japanese file has no key 35, and the new instance holds no English text to fall back on.
  EXPECT_EQ(loc().GetString(35), "[NOT FOUND]");
}

TEST_F(LocalizationTest, StoredLocaleTextsAreReadEitherWayAndUnknownOnesFallBackToTheDevice) {
  // The store may hold the underscore form, although SetLocale itself writes "ja-JP" with a
  // hyphen.
  PlayerPrefsManager::SaveEncryptedString(Localization::kLocalizationPrefsKey, "zh_CN");
  ASSERT_TRUE(loc().Init());
  EXPECT_EQ(loc().localeCode(), LocaleCode::zh_CN);

  // No locale matches this text, so Init still succeeds, takes the device language and warns once,
  // quoting the stored text.
  PlayerPrefsManager::SaveEncryptedString(Localization::kLocalizationPrefsKey, "fr-FR");
  SystemLanguages::SetOverride(SystemLanguage::ChineseTraditional);
  Localization::Destroy();
  engine::LogCapture log;
  ASSERT_TRUE(loc().Init());
  EXPECT_EQ(loc().localeCode(), LocaleCode::zh_TW);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
  EXPECT_TRUE(log.ContainsSubstring(engine::LogLevel::Warning, "fr-FR"));
}

TEST_F(LocalizationTest, AMissingOrBrokenAssetKeepsTheTextsAndLogsOneLine) {
  // English is loaded first so that there are texts for the failed loads to keep.
  ASSERT_TRUE(loc().Init());
  struct Case {
    const char* name;
    const char* content;  // null: no file
    const char* logged;
  };
  // 99999999999 is above 2147483647, the largest 32-bit int, so it is refused as a key and not cut
  // down to fit.
  const Case cases[] = {
      {"missing", nullptr, "Localization/zh-CN: locale asset is missing"},
      {"not JSON", "{\"1\": \"x\",", "Localization/zh-CN: line 1"},
      {"not an object", "[\"x\"]", "Localization/zh-CN: a locale asset is one JSON object"},
      {"a name that is no number", R"({"1": "x", "one": "y"})", "member \"one\" is not an integer key"},
      {"a number too large for a key", R"({"1": "x", "99999999999": "y"})", "is not an integer key"},
      {"a value that is no text", R"({"1": "x", "2": 5})", "member \"2\" is not a text"},
  };
  for (const auto& c : cases) {
    // The file of the case before is removed first, or the "missing" case could find one. The
    // cache is cleared again below because WriteLocale, which also clears it, is skipped when the
    // content is null.
    std::filesystem::remove(assetsDir / "Localization/zh-CN.json");
    if (c.content) WriteLocale("zh-CN", c.content);
    engine::Assets::Clear();
    loc().SetLocale(LocaleCode::zh_CN);
    engine::LogCapture log;
    EXPECT_FALSE(loc().Init()) << c.name;
    EXPECT_EQ(log.lines().size(), 1u) << c.name;
    EXPECT_TRUE(log.ContainsSubstring(engine::LogLevel::Error, c.logged)) << c.name;
    // Several broken files hold a valid "1": "x" ahead of the bad member. English still shows, so
    // a file is merged whole or not at all.
    EXPECT_EQ(loc().GetString(1), "Hold to drive") << c.name;
    EXPECT_EQ(loc().GetString(35, {3}), "Level 3") << c.name;
  }
}

TEST_F(LocalizationTest, AnotherLocaleReplacesOnlyTheKeysItHas) {
  ASSERT_TRUE(loc().Init());
  loc().SetLocale(LocaleCode::zh_TW);
  ASSERT_TRUE(loc().Init());
  EXPECT_EQ(loc().GetString(1), "按住前進");
  // There is no Destroy between the two Init calls, so key 500 survives from English while key 1
  // is overwritten.
  EXPECT_EQ(loc().GetString(500), "only in English");
  loc().ClearDic();
  EXPECT_EQ(loc().GetString(1), "[NOT FOUND]");
}

TEST_F(LocalizationTest, TextsAreHeldAndShownEscaped) {
  // In the raw string, \n is a JSON escape that parses to a real line break. Key 5 appears twice
  // and the later value wins. Negative keys are allowed.
  WriteLocale(
      "en-US",
      R"({"1": "two\nlines", "2": "say \"hi\"", "3": "back\\slash\ttab", "4": "é/ü\u00e9", "5": "later", "5": "latest", "-3": "negative"})");
  ASSERT_TRUE(loc().Init());
  // The line break is shown as two characters, a backslash and an n. Quotes, backslashes and tabs
  // are escaped in the same way, while accented letters and the slash stay as they are.
  EXPECT_EQ(loc().GetString(1), "two\\nlines");
  EXPECT_EQ(loc().GetString(2), "say \\\"hi\\\"");
  EXPECT_EQ(loc().GetString(3), "back\\\\slash\\ttab");
  EXPECT_EQ(loc().GetString(4), "é/üé");
  EXPECT_EQ(loc().GetString(5), "latest");
  EXPECT_EQ(loc().GetString(-3), "negative");
}

TEST_F(LocalizationTest, GetStringFormatsAndReportsWhatItCannotFill) {
  ASSERT_TRUE(loc().Init());
  EXPECT_EQ(loc().GetString(Language::THE_LEVEL, {12}), "Level 12");
  EXPECT_EQ(loc().GetString(35), "Level {0}");  // a label without arguments stays as written
  EXPECT_EQ(loc().GetString(Language::UNKNOWN), "[NOT FOUND]");
  EXPECT_EQ(loc().GetString(999, {1}), "[NOT FOUND]");
  const std::vector<Tessaly::FormatArg> args{4};
  EXPECT_EQ(loc().GetString(35, args), "Level 4");

  WriteLocale("en-US", R"({"35": "Level {0} of {1}"})");
  // WriteLocale cleared the asset cache, so a second Init on the same instance reads the new file
  // and replaces key 35.
  ASSERT_TRUE(loc().Init());
  engine::LogCapture log;
  // One argument cannot fill {1}, so nothing is filled: {0} also stays as written, and one error
  // names the key.
  EXPECT_EQ(loc().GetString(35, {2}), "Level {0} of {1}");
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
  EXPECT_TRUE(log.ContainsSubstring(engine::LogLevel::Error, "text 35"));
}

TEST_F(LocalizationTest, ArabicTextsAreShapedAndTheirPlaceholdersColoured) {
  loc().SetLocale(LocaleCode::ar_SA);
  ASSERT_TRUE(loc().Init());
  // "####" also contains "###", so the exact result proves that the longer marker is taken whole,
  // with no hash left over. The two markers have their own colours, and only "###" puts spaces
  // around the number.
  EXPECT_EQ(loc().GetString(34, {5}), "<color=#de4a3f>5</color>");
  // The expected value comes from the shaper itself, so this proves that shaping is applied, not
  // that the shaping is right.
  EXPECT_EQ(loc().GetString(1), engine::ArabicShaper::Shape("اضغط للقيادة"));
  // "###" sits at the visual left of the shaped label.
  EXPECT_EQ(loc().GetString(25, {120}), "<color=#54DD2F> 120 </color>" + engine::ArabicShaper::Shape("النتيجة: "));
  // Composite placeholders are filled before shaping, so the number sits inside the right-to-left line.
  EXPECT_EQ(loc().GetString(35, {7}), engine::ArabicShaper::Shape("المرحلة 7"));
}

TEST_F(LocalizationTest, OtherLocalesLeaveHashesAlone) {
  WriteLocale("en-US", R"({"34": "#### left"})");
  ASSERT_TRUE(loc().Init());
  // Hashes mark a place only in Arabic. Elsewhere the unused 5 is dropped and the text stays
  // whole.
  EXPECT_EQ(loc().GetString(34, {5}), "#### left");
}

TEST(LocalizationFonts, EachLocaleHasItsFont) {
  EXPECT_STREQ(Localization::FontName(LocaleCode::ar_SA), "STC-Regular");
  EXPECT_STREQ(Localization::FontName(LocaleCode::ja_JP), "FOT-NewRodinProN-B");
  // The Chinese locales and English share one font, so it has to cover both scripts.
  for (LocaleCode c : {LocaleCode::zh_CN, LocaleCode::zh_TW, LocaleCode::en_US})
    EXPECT_STREQ(Localization::FontName(c), "HYXiaoBoHuaBaoHeiW");
}

TEST(LocaleCodes, TextForms) {
  EXPECT_EQ(LocaleCodes::FileText(LocaleCode::en_US), "en-US");
  EXPECT_EQ(LocaleCodes::FromText("ar-SA"), LocaleCode::ar_SA);
  // Either separator is accepted, but letter case matters: "en-us" gives no locale, and neither
  // does an empty text.
  EXPECT_EQ(LocaleCodes::FromText("ja_JP"), LocaleCode::ja_JP);
  EXPECT_EQ(LocaleCodes::FromText("en-us"), std::nullopt);
  EXPECT_EQ(LocaleCodes::FromText(""), std::nullopt);
}

TEST(SystemLanguages, LocaleNames) {
  // The encoding after the dot does not count. For Chinese the region or script decides: TW, HK
  // and Hant give Traditional, while CN, SG and a bare "zh" give Simplified.
  const std::pair<const char*, SystemLanguage> cases[] = {
      {"zh_TW.UTF-8", SystemLanguage::ChineseTraditional},
      {"zh_HK", SystemLanguage::ChineseTraditional},
      {"zh-Hant-TW", SystemLanguage::ChineseTraditional},
      {"zh_CN.UTF-8", SystemLanguage::ChineseSimplified},
      {"zh", SystemLanguage::ChineseSimplified},
      {"zh_SG", SystemLanguage::ChineseSimplified},
      {"ar_SA.UTF-8", SystemLanguage::Arabic},
      {"ar_EG", SystemLanguage::Arabic},
      {"ja_JP.eucJP", SystemLanguage::Japanese},
      {"en_GB.UTF-8", SystemLanguage::English},
      {"fr_FR", SystemLanguage::Unknown},
      {"C", SystemLanguage::Unknown},
      {"POSIX", SystemLanguage::Unknown},
      {"", SystemLanguage::Unknown},
  };
  for (const auto& [name, expected] : cases) EXPECT_EQ(SystemLanguages::FromLocaleName(name), expected) << name;
}

}  // namespace
