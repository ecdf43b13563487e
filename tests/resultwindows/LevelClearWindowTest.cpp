/*
 * Drives the level-clear window in a full game scene: what it shows, what it saves, and where its
 * buttons lead. Each case prepares settings and assets, starts a scene at a zero-based level, sets
 * the earnings where they matter and then pushes the window. Opening it is what moves the level on
 * and stores the score; the next scene is loaded only after the next-level button, and the fixture
 * counts that in `reloads`. Anything the window reads while opening must therefore be set before
 * Open().
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "game/economy/ResManager.h"
#include "game/localization/LanguageTranslater.h"
#include "game/ui/feedback/LevelClearPhrase.h"
#include "game/ui/result/UILevelClearWindow.h"
#include "tests/resultwindows/ResultFixture.h"

namespace {

using engine::LogCapture;
using engine::LogLevel;
using result_test::ResultTest;

class LevelClearWindowTest : public ResultTest {
 protected:
  // The starter is static and the sharing test's lambda refers to that test's local variables, so
  // it must not outlive the test.
  ~LevelClearWindowTest() override { UILevelClearWindow::shareStarter = nullptr; }

  UILevelClearWindow* Open() { return Push<UILevelClearWindow>(GameManager::UI_LEVEL_CLEAR); }

  /// The shipped assets with a stand-in mystery-award window beside the others, or with none.
  void UseAssetsWithMysteryAward(bool present = true) {
    namespace fs = std::filesystem;
    const fs::path real = assetsDir();
    const fs::path root = dir / "assets";
    // UI is a real directory, not a link, because its contents differ from the shipped ones;
    // everything else is linked to the original.
    fs::create_directories(root / "UI");
    for (const auto& e : fs::directory_iterator(real))
      if (e.path().filename() != "UI") fs::create_directory_symlink(e.path(), root / e.path().filename());
    for (const auto& e : fs::directory_iterator(real / "UI")) {
      // A shipped award window is left out in both cases, so `present` alone decides whether there
      // is one.
      if (e.path().filename() == "UIMysteryAward.prefab.json") continue;
      if (e.is_directory()) fs::create_directory_symlink(e.path(), root / "UI" / e.path().filename());
      else fs::create_symlink(e.path(), root / "UI" / e.path().filename());
    }
    if (present)
      storage_testing::WriteBytes(root / "UI" / "UIMysteryAward.prefab.json",
                                R"({"name": "UIMysteryAward", "layer": "UI", "components": [{"type": "RectTransform"}]})");
    UseAssets(root);
  }
};

TEST_F(LevelClearWindowTest, ShowsTheClearedLevelAndItsEarningsThenSavesTheScoreAndMovesOn) {
  struct Case {
    int level;
    float slider;
    int remaining;
  };
  // The slider counts the cleared levels in a run of five. Level 6 is shown as 7, and 7 % 5 = 2,
  // so the slider stands at 2/5 = 0.4 with 3 to go.
  for (const Case c : {Case{6, 0.4f, 3}, Case{0, 0.2f, 4}, Case{8, 0.8f, 1}}) {
    SCOPED_TRACE(c.level);
    StartScene(c.level);
    ScoreManager::Instance()->CurrentScore = 12345;
    ResManager* res = ResManager::Instance();
    // Cleared first, so the window's figures are exactly the amounts added below.
    res->ClearnEarnResAtLevel();
    res->EarnGold(1234);
    res->EarnChip(56);
    res->EarnKey(1002);

    UILevelClearWindow* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(TextOf(w->levelTxt.get()), Loc(Language::THE_LEVEL, {c.level + 1}));
    EXPECT_EQ(TextOf(w->scoreTxt.get()), Loc(Language::GAME_LEVEL_SCORE, {12345}));
    EXPECT_EQ(TextOf(w->goldTxt.get()), "1,234");
    EXPECT_EQ(TextOf(w->chipTxt.get()), "56");
    EXPECT_EQ(TextOf(w->keyTxt.get()), "1,002");
    EXPECT_FLOAT_EQ(w->awardSlider->value(), c.slider);
    EXPECT_EQ(TextOf(w->awardTxt.get()), Loc(Language::REMAIN_LEVEL_LOTTERY, {c.remaining}));
    // The headline was written before the level moved on.
    auto* phrase = w->GetComponentInChildren<Korvane::LevelClearPhrase>();
    ASSERT_NE(phrase, nullptr);
    EXPECT_EQ(TextOf(phrase->text.get()), LanguageTranslater::Loc("clear.pass", {c.level + 1}));

    EXPECT_EQ(LevelManager::Instance()->CurrentLevel(), c.level + 1);
    // The default of -1 matches no expected value, so a key that was never written fails the
    // check.
    EXPECT_EQ(PlayerPrefsManager::LoadEncryptedInt(LevelManager::Key, -1), c.level + 1);
    EXPECT_EQ(PlayerPrefsManager::LoadEncryptedInt(ScoreManager::CURRENT_SCORE, -1), 12345);
    // Opening saves and moves the counter on, but the scene is not reloaded until the player taps.
    EXPECT_EQ(reloads, 0);
  }
}

TEST_F(LevelClearWindowTest, EveryFifthLevelOpensTheMysteryAwardOverTheWindowOnceItExists) {
  struct Case {
    int level;  // zero-based: shown level + 1
    bool awardWindowExists;
    bool pushed;
  };
  for (const Case c : {Case{9, true, true}, Case{9, false, false}, Case{6, true, false}, Case{4, true, true}}) {
    SCOPED_TRACE(testing::Message() << c.level << (c.awardWindowExists ? " with" : " without") << " the window");
    UseAssetsWithMysteryAward(c.awardWindowExists);
    StartScene(c.level);
    // Capturing starts before the window opens, since the message is logged during opening.
    LogCapture log;
    UILevelClearWindow* w = Open();
    ASSERT_NE(w, nullptr);
    const bool fifth = (c.level + 1) % 5 == 0;
    if (fifth) {
      // On a fifth level the count has already started over: 10 % 5 = 0 gives an empty slider and
      // 5 to go, not a full slider and 0.
      EXPECT_FLOAT_EQ(w->awardSlider->value(), 0.0f);
      EXPECT_EQ(TextOf(w->awardTxt.get()), Loc(Language::REMAIN_LEVEL_LOTTERY, {5}));
    }
    const auto& top = UIManager::Instance()->topWindows();
    ASSERT_FALSE(top.empty());
    EXPECT_EQ(top.back()->gameObject()->name() == "UIMysteryAward(Clone)", c.pushed);
    auto* rt = w->GetComponent<engine::ui::RectTransform>();
    // The window under the award stays open and is moved out of view to kHiddenY; without an award
    // it stays at 0.
    EXPECT_FLOAT_EQ(rt->anchoredPosition().y, c.pushed ? UIWindow::kHiddenY : 0.0f);
    // The message belongs only to an award that is due but has no window; level 6, shown as 7,
    // logs nothing.
    EXPECT_EQ(log.ContainsSubstring(LogLevel::Info, "\"UI/UIMysteryAward\" is not there yet"), fifth && !c.pushed);
    // Creating a link that already exists throws, so the tree must go before the next case builds
    // it. remove_all deletes the links themselves and leaves the shipped files alone.
    std::filesystem::remove_all(dir / "assets");
  }
}

TEST_F(LevelClearWindowTest, NextLevelShowsAnInterstitialOnlyWhenOneIsDueAndReady) {
  struct Case {
    const char* remote;  // null: the default of 3
    int level;           // zero-based; the shown number is one more
    bool ready;
    bool interstitial;
  };
  // An advert is due when the shown level divides by the remote value: 9 % 3 = 0 shows one, 7 % 3
  // = 1 does not. Zero means every level. An advert that is due but not ready is skipped, and the
  // game goes straight on.
  const Case cases[] = {
      {R"({"show_interstitial_value": 3})", 6, true, false},  // shown 7: straight on
      {R"({"show_interstitial_value": 3})", 8, true, true},   // shown 9: advert first
      {R"({"show_interstitial_value": 3})", 8, false, false},
      {R"({"show_interstitial_value": 0})", 6, true, true},  // every level
      {R"({"show_interstitial_value": 0})", 0, true, true},
      {R"({"show_interstitial_value": 0})", 6, false, false},
      {nullptr, 5, true, true},
      {nullptr, 6, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << (c.remote ? c.remote : "default") << " level " << c.level);
    // The service and the singleton that reads it are both dropped, or the cases with no remote
    // value would see the previous case's 0 instead of the default.
    engine::RemoteConfigService::Instance().Reset();
    Korvane::Singleton<RemoteConfig>::Destroy();
    if (c.remote) UseRemote(c.remote);
    // Settings come before StartScene, which is where the adverts are loaded.
    UseSettings(c.ready ? kQuickAds : R"({"ads.unavailable": true})");
    reloads = 0;
    StartScene(c.level);
    UILevelClearWindow* w = Open();
    ASSERT_NE(w, nullptr);

    Tap(Centre(w->nextLevelBtn.get()));
    EXPECT_EQ(layer()->showingInterstitial(), c.interstitial);
    // With an advert the reload waits until it is closed; without one the tap reloads at once.
    EXPECT_EQ(reloads, c.interstitial ? 0 : 1);
    if (!c.interstitial) continue;
    TapClose();
    Frames(1);
    EXPECT_FALSE(layer()->showingInterstitial());
    EXPECT_EQ(reloads, 1);
  }
}

TEST_F(LevelClearWindowTest, ArabicTakesTheRightToLeftLayout) {
  struct Case {
    LocaleCode locale;
    const char* chosen;
    const char* other;
  };
  for (const Case c : {Case{LocaleCode::en_US, "Ltr", "Rtl"}, Case{LocaleCode::ar_SA, "Rtl", "Ltr"},
                       Case{LocaleCode::ja_JP, "Ltr", "Rtl"}}) {
    SCOPED_TRACE(c.chosen);
    StartScene(3, c.locale);
    ResManager* res = ResManager::Instance();
    res->ClearnEarnResAtLevel();
    res->EarnGold(7);
    res->EarnChip(9);
    UILevelClearWindow* w = Open();
    ASSERT_NE(w, nullptr);
    engine::Transform* panel = w->transform()->Find("Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->Find(c.chosen)->gameObject()->activeSelf());
    EXPECT_FALSE(panel->Find(c.other)->gameObject()->activeSelf());
    // The earnings are written into the layout on show.
    EXPECT_EQ(w->goldTxt->transform(), panel->Find(std::string(c.chosen) + "/EarnGoldPanel/Text"));
    EXPECT_EQ(w->chipTxt->transform(), panel->Find(std::string(c.chosen) + "/EarnChipPanel/Text"));
    EXPECT_EQ(TextOf(w->goldTxt.get()), "7");
    EXPECT_EQ(TextOf(w->chipTxt.get()), "9");
  }
}

TEST_F(LevelClearWindowTest, SharingIsOfferedOnceTheSharingLayerIsThereAndReportsItsOutcome) {
  StartScene(3);
  UILevelClearWindow* w = Open();
  ASSERT_NE(w, nullptr);
  // No starter is set yet, so the button stays hidden.
  EXPECT_FALSE(w->shareBtn->gameObject()->activeSelf());
  UIManager::Instance()->PopWindow(true);
  Frames(1);

  using State = UILevelClearWindow::ShareState;
  UILevelClearWindow::ShareCallback pending;
  int shares = 0;
  UILevelClearWindow::shareStarter = [&](UILevelClearWindow::ShareCallback done) {
    ++shares;
    // The callback is kept rather than called, so the test chooses the outcome and when it
    // arrives.
    pending = std::move(done);
  };
  struct Case {
    State state;
    std::string tip;
  };
  const Case cases[] = {{State::Success, Loc(Language::SHARE_SUCCESS)},
                        {State::Defeat, Loc(Language::SHARE_DEFEAT)},
                        {State::Cancel, ""}};
  StartScene(3);
  w = Open();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->shareBtn->gameObject()->activeSelf());
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.state));
    // The tip from the case before is closed first; otherwise Cancel, which expects no tip, would
    // read the old text.
    UITip::Instance()->Close();
    Tap(Centre(w->shareBtn.get()));
    ASSERT_TRUE(pending);
    pending(c.state);
    EXPECT_EQ(TipText(), c.tip);
  }
  // Three taps on one window give three shares, so the button keeps working after every outcome.
  EXPECT_EQ(shares, 3);
  EXPECT_EQ(reloads, 0);
}

}  // namespace
