/*
 * Plays the six-gift board to its end, then the refusals, then the advert texts in five languages.
 * A draw is started by a tap, with a watched video after the first; WaitForDraw steps frames until
 * the light stops, and the prize window is read and closed before the next draw. Gifts and gold
 * are compared with a running tally, because the tests do not know beforehand which gift a draw
 * will give.
 */
#include <gtest/gtest.h>

#include <set>

#include "game/ui/shop/UIMysteryAwardWindow.h"
#include "tests/shopwindows/ShopFixture.h"

namespace {

using shop_test::ShopTest;

class MysteryAwardWindowTest : public ShopTest {
 protected:
  UIMysteryAwardWindow* Open() {
    engine::GameObject* go = UIManager::Instance()->PushWindow("UI/UIMysteryAward", true, false);
    Frames(1);
    return go ? go->GetComponent<UIMysteryAwardWindow>() : nullptr;
  }
  static bool Shown(const engine::Ref<engine::ui::Button>& b) { return b && b->gameObject()->activeSelf(); }
  /// Which of free draw, video draw, close and skip are offered.
  static std::vector<bool> Buttons(UIMysteryAwardWindow* w) {
    return {Shown(w->freeDrawBtn), Shown(w->videoDrawBtn), Shown(w->closeBtn), Shown(w->skipBtn)};
  }
  /// Waits for a draw's light to stop, counting the gifts lit on the way.
  int WaitForDraw(UIMysteryAwardWindow* w) {
    // lit starts at -1, so the first gift lit already counts as a move, and a light resting on one
    // gift counts once. The limit of 600 frames keeps a draw that never ends from hanging the
    // test.
    int moves = 0, lit = -1;
    for (int frame = 0; frame < 600 && w->isPlaying(); ++frame) {
      Frames(1);
      for (size_t i = 0; i < w->items().size(); ++i)
        if (w->items()[i]->highlighted() && static_cast<int>(i) != lit) {
          lit = static_cast<int>(i);
          ++moves;
        }
    }
    return moves;
  }
};

TEST_F(MysteryAwardWindowTest, SixGiftsAreWonOnceEachFirstFreeThenForAVideoAndTheLastAtOnce) {
  StartScene(4);
  UIMysteryAwardWindow* w = Open();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->board().giftDatas().size(), 6u);
  for (UIMysteryAwardItem* item : w->items()) {
    EXPECT_TRUE(item->gameObject()->activeSelf());
    EXPECT_FALSE(item->isGotten());
  }
  EXPECT_EQ(Buttons(w), (std::vector<bool>{true, false, false, true}));

  int expectedGold = ResManager::Instance()->Gold();
  std::set<int> won;
  auto checkWon = [&](int draw) {
    UIOpenBoxWindow* prize = PrizeWindow();
    ASSERT_NE(prize, nullptr) << draw;
    int gotten = 0;
    for (size_t i = 0; i < w->items().size(); ++i)
      if (w->items()[i]->isGotten()) {
        ++gotten;
        // insert reports true only for a gift not seen in an earlier draw, so just the new one is
        // compared with the prize window.
        if (won.insert(static_cast<int>(i)).second) {
          EXPECT_EQ(w->items()[i]->prop(), prize->prop());
          EXPECT_EQ(w->items()[i]->num(), prize->num());
          // 101 is gold, the one prize that moves this tally.
          if (prize->prop() == 101) expectedGold += prize->num();
        }
      }
    EXPECT_EQ(gotten, draw) << "one new gift a draw";
    EXPECT_EQ(ResManager::Instance()->Gold(), expectedGold);
    // Closed here so that the next tap meets the board and not the prize window on top of it.
    ClosePrize();
  };

  Tap(Centre(w->freeDrawBtn.get()));
  EXPECT_TRUE(w->isPlaying());
  EXPECT_EQ(Buttons(w), (std::vector<bool>{false, false, false, false})) << "no leaving mid-draw";
  const int moves = WaitForDraw(w);
  // Two passes over six gifts are 12 moves, and the light goes on for at least one more.
  EXPECT_GE(moves, 13) << "two full passes before the light can stop";
  EXPECT_EQ(w->lotteryCount(), 1);
  checkWon(1);
  EXPECT_EQ(Buttons(w), (std::vector<bool>{false, true, false, true}));

  for (int draw = 2; draw <= 5; ++draw) {
    Tap(Centre(w->videoDrawBtn.get()));
    WatchVideo();
    WaitForDraw(w);
    EXPECT_EQ(w->lotteryCount(), draw);
    checkWon(draw);
  }
  // The sixth gift is given at once, without the light.
  Tap(Centre(w->videoDrawBtn.get()));
  // No WaitForDraw follows: with one gift left there is nothing to choose between, so the count
  // must already be 6.
  WatchVideo();
  EXPECT_FALSE(w->isPlaying());
  EXPECT_EQ(w->lotteryCount(), 6);
  checkWon(6);
  EXPECT_EQ(won.size(), 6u);
  EXPECT_EQ(Buttons(w), (std::vector<bool>{false, false, true, false}));
  // Nothing is left: another draw changes nothing.
  const std::vector<int> after = Wallet();
  // Called directly, since the draw buttons are hidden by now and cannot be tapped.
  w->StartDraw();
  Frames(2);
  EXPECT_EQ(w->lotteryCount(), 6);
  EXPECT_EQ(PrizeWindows(), 0);
  EXPECT_EQ(Wallet(), after);

  Tap(Centre(w->closeBtn.get()));
  Frames(1);
  EXPECT_EQ(engine::GameObject::Find("UIMysteryAward(Clone)"), nullptr);
}

TEST_F(MysteryAwardWindowTest, AVideoDrawWithoutAVideoSaysSoAndSkippingLeavesTheBoard) {
  // Written before StartScene, so that the adverts of this scene fail to load from the beginning.
  UsePurchaseSettings(R"("ads.failLoads": true)");
  StartScene(4);
  UIMysteryAwardWindow* w = Open();
  ASSERT_NE(w, nullptr);
  Tap(Centre(w->freeDrawBtn.get()));
  WaitForDraw(w);
  ClosePrize();
  // Taken after the free draw has paid, so only the refused video draw is measured.
  const std::vector<int> before = Wallet();
  Tap(Centre(w->videoDrawBtn.get()));
  Frames(2);
  EXPECT_EQ(TipText(), Loc(Language::AD_ISNOT_READY));
  EXPECT_FALSE(w->isPlaying());
  EXPECT_EQ(w->lotteryCount(), 1);
  EXPECT_EQ(Wallet(), before);

  // The free draw is not offered twice.
  w->OnFreeDrawClicked();
  EXPECT_FALSE(w->isPlaying());
  EXPECT_EQ(w->lotteryCount(), 1);

  Tap(Centre(w->skipBtn.get()));
  Frames(1);
  EXPECT_EQ(engine::GameObject::Find("UIMysteryAward(Clone)"), nullptr);
}

// The advert a video draw shows counts down in the player's language, and the one between levels
// asks to be closed in it.
TEST_F(MysteryAwardWindowTest, TheAdvertOfAVideoDrawCountsDownInEachLocale) {
  const LocaleCode locales[] = {LocaleCode::en_US, LocaleCode::zh_CN, LocaleCode::zh_TW, LocaleCode::ja_JP,
                                LocaleCode::ar_SA};
  std::set<std::string> countdowns;
  for (const LocaleCode locale : locales) {
    SCOPED_TRACE(static_cast<int>(locale));
    StartScene(4, locale);
    ASSERT_TRUE(ads->TryShowRewardedVideo({}, {}));
    Frames(1);
    ASSERT_TRUE(layer()->showingRewarded());
    const std::string counting = layer()->panel()->statusTxt->text();
    // The video runs for 1.5 seconds, and the time left is shown as 2.
    EXPECT_EQ(counting, Loc(Language::AD_REWARD_IN, {2}));
    EXPECT_NE(counting.find('2'), std::string::npos) << counting;
    EXPECT_EQ(counting.find_first_of("{}"), std::string::npos) << "the count is filled in: " << counting;
    EXPECT_EQ(counting.find("###"), std::string::npos) << counting;
    countdowns.insert(counting);
    if (locale == LocaleCode::en_US) {
      EXPECT_EQ(counting, "Reward in 2 s");
    }
    Seconds(VideoSeconds() + 0.2f);
    EXPECT_EQ(layer()->panel()->statusTxt->text(), Loc(Language::AD_REWARD_EARNED));
    // If Loc itself came back with the not-found text, the check above could still pass, so a
    // missing entry needs its own check.
    EXPECT_NE(layer()->panel()->statusTxt->text(), Localization::kNotFound);
    TapClose();
    Frames(1);
    // The advert between levels asks to be closed in the same language.
    ASSERT_TRUE(ads->InterstitialIsReady());
    ads->ShowInterstitialVideo();
    Frames(1);
    ASSERT_TRUE(layer()->showingInterstitial());
    EXPECT_EQ(layer()->panel()->statusTxt->text(), Loc(Language::AD_CLOSE_TO_GO_ON));
    EXPECT_NE(layer()->panel()->statusTxt->text(), Localization::kNotFound);
    TapClose();
    Frames(1);
  }
  // A set drops repeats, so two locales sharing a text would leave fewer than five.
  EXPECT_EQ(countdowns.size(), std::size(locales)) << "one text a locale";
}

}  // namespace
