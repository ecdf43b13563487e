/*
 * Checks how LanguageTranslater settles on a language, which text Loc returns for it, and who is
 * told when it changes. The language comes from a stored pick or else from the device, and is held
 * as static state, so the fixture's helpers change the source and then call Reload. SetLangByUser
 * is the route that stores a pick and notifies listeners at once.
 */
#include <gtest/gtest.h>

#include "tests/localization/LocaleFixture.h"

namespace {

using locale_testing::LocaleTest;
using LT = LanguageTranslater;

class LanguageTranslaterTest : public LocaleTest {
 protected:
  // Writes the preference directly instead of going through SetLangByUser, so a test can set a
  // language without depending on that method.
  void Store(int language) {
    engine::PlayerPrefs::SetInt(LT::LangSettingByUserKey, language);
    LT::Reload();
  }
  void Device(SystemLanguage language) {
    SystemLanguages::SetOverride(language);
    LT::Reload();
  }
};

TEST_F(LanguageTranslaterTest, LanguageComesFromThePlayersPickElseTheDevice) {
  // No pick is stored during the loop, so the device alone decides. A Japanese device still gets
  // 10; Japanese texts need a pick such as 22.
  const std::pair<SystemLanguage, int> devices[] = {
      {SystemLanguage::ChineseSimplified, 40},
      {SystemLanguage::ChineseTraditional, 41},
      {SystemLanguage::Arabic, 1},
      {SystemLanguage::Japanese, 10},
      {SystemLanguage::English, 10},
      {SystemLanguage::Unknown, 10},
  };
  for (const auto& [device, expected] : devices) {
    Device(device);
    EXPECT_EQ(LT::CurrentLanguage(), expected);
    EXPECT_FALSE(LT::HasUserSetting());
  }
  Device(SystemLanguage::ChineseSimplified);
  // The device still says Simplified Chinese, which alone would give 40, so 22 proves that the
  // pick wins.
  Store(22);
  EXPECT_TRUE(LT::HasUserSetting());
  EXPECT_EQ(LT::CurrentLanguage(), 22);
}

TEST_F(LanguageTranslaterTest, LocPicksTheColumnOfTheLanguage) {
  // Several numbers may share a column: 40 and 41 give the same Chinese text, and 7 gives the same
  // Japanese text as 22.
  const std::pair<int, const char*> cases[] = {
      {10, "GARAGE"}, {40, "车库"}, {41, "车库"}, {22, "ガレージ"}, {7, "ガレージ"},
      // "المرآب" joined and turned for left-to-right drawing: isolated beh, isolated alef with madda,
      // final reh, medial meem, initial lam, isolated alef.
      {1, "\uFE8F\uFE81\uFEAE\uFEE4\uFEDF\uFE8D"},
  };
  for (const auto& [language, expected] : cases) {
    Store(language);
    EXPECT_EQ(LT::Loc("title.garage"), expected) << language;
  }
  Store(22);
  EXPECT_EQ(LT::Loc("title.best", {}), "Best : ");
  // An unknown key comes back as it is, and its arguments are ignored.
  EXPECT_EQ(LT::Loc("no.such.text", {3}), "no.such.text");
  EXPECT_EQ(LT::Loc("clear.pass", {7}), "レベル 7\nクリアー!");
  Store(10);
  EXPECT_EQ(LT::Loc("clear.pass", {7}), "Level 7\nPassed!");
  EXPECT_EQ(LT::Loc("skin.newcolor"), "New\nColor!");
  EXPECT_EQ(LT::langMap().size(), 16u);
}

TEST_F(LanguageTranslaterTest, SettingTheSameLanguageStoresAndRaisesNothing) {
  int raised = 0;
  LT::OnChangedLang().Add([&] { ++raised; });
  // The default must already be 10, or the next call would be a real change. Choosing it again
  // does not turn the default into a stored pick.
  ASSERT_EQ(LT::CurrentLanguage(), 10);
  LT::SetLangByUser(10);
  EXPECT_FALSE(LT::HasUserSetting());
  EXPECT_EQ(raised, 0);

  LT::SetLangByUser(40);
  EXPECT_EQ(raised, 1);
  EXPECT_EQ(LT::CurrentLanguage(), 40);
  EXPECT_EQ(engine::PlayerPrefs::GetInt(LT::LangSettingByUserKey, 0), 40);
  EXPECT_EQ(LT::Loc("play.nearmiss"), "擦肩而过");

  // The pick outlives the process: a new start reads it back.
  engine::PlayerPrefs::Close();
  engine::PlayerPrefs::Open(dataDir / "prefs.sqlite3");
  // Reload makes the translater read the reopened store, so 40 is not just the value left in
  // memory.
  LT::Reload();
  EXPECT_EQ(LT::CurrentLanguage(), 40);
}

TEST_F(LanguageTranslaterTest, AnActiveListenerHearsNowAndOnEveryChange) {
  std::vector<std::string> seen;
  LT::AddActiveChangeListener([&] { seen.push_back(LT::Loc("continue.revive")); });
  LT::SetLangByUser(22);
  LT::SetLangByUser(22);
  LT::SetLangByUser(41);
  // Three entries from four calls: one on registering, in the default language, then one each for
  // 22 and 41. The repeated 22 adds none.
  EXPECT_EQ(seen, (std::vector<std::string>{"Revive", "ふっかつ", "复活继续"}));
}

}  // namespace
