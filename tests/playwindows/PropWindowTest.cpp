/*
 * Plays through the prop window with a real GameManager: buying, switching props on before and
 * during a run, their countdowns, and the hint after repeated failures. A tap travels through the
 * window to PropManager for the stock and to GameManager for the active state, and the tests
 * compare all three. The scene is loaded first so that a manager exists when a prop is switched
 * on; starting the run then brings up the countdown widgets. Prop rows share one index across the
 * window's lists.
 */
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/core/flow/GameManager.h"
#include "game/economy/PropManager.h"
#include "game/economy/ResManager.h"
#include "game/localization/LocaleCode.h"
#include "game/ui/UIText.h"
#include "game/ui/UITip.h"
#include "game/ui/guide/UIGuideWindow.h"
#include "game/ui/play/UIPropCountdown.h"
#include "game/ui/prop/UIPropWindow.h"
#include "tests/playwindows/PlayFixture.h"

namespace {

// Row indices, valid for each of the window's per-row lists (stock, price, buy button, mask,
// toggle).
constexpr int kMagnet = 0, kInvincible = 2;

class PropWindowTest : public play_test::PlayTest {
 protected:
  // The failure counts are static and outlive the world, so they are cleared before and after each
  // test; a leftover 3 would bring up the hint where it is not expected.
  PropWindowTest() { GameManager::LevelFailTimes().clear(); }
  ~PropWindowTest() override { GameManager::LevelFailTimes().clear(); }

  /// The scene as it loads: the controller pushes the title and builds the level.
  void LoadScene() {
    engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
    Frames(2);
  }
  // Each call pushes a new window, so a pointer from before a Close must be replaced by the new
  // result. The window comes from the pushed object and not from the top of the stack, where a
  // guide may already lie over it.
  UIPropWindow* Open() {
    engine::GameObject* go = UIManager::Instance()->PushWindow("UI/UIProp", true);
    Frames(1);
    return go ? go->GetComponent<UIPropWindow>() : nullptr;
  }
  static void Close() { UIManager::Instance()->PopWindow(true); }
  static std::string Stock(UIPropWindow* w, int row) { return w->stockTxtList[row]->text(); }
  static std::string TopName() {
    const auto& top = UIManager::Instance()->topWindows();
    return top.empty() ? "none" : top.back()->gameObject()->name();
  }
  static int Countdowns() {
    engine::GameObject* holder = engine::GameObject::Find("Prop");
    // A missing holder gives -1, which cannot be mistaken for a holder without widgets.
    if (!holder) return -1;
    std::vector<UIPropCountdown*> widgets;
    holder->GetComponentsInChildren<UIPropCountdown>(widgets);
    return static_cast<int>(widgets.size());
  }
  // Gives the first text under the tip canvas, or an empty string when no tip has been shown.
  static std::string Tip() {
    std::vector<engine::ui::Text*> texts;
    if (engine::GameObject* canvas = engine::GameObject::Find("UITipCanvas"))
      canvas->GetComponentsInChildren<engine::ui::Text>(texts);
    return texts.empty() ? "" : texts.front()->text();
  }
  /// The centre of a part in canvas units, where a tap lands on it.
  static engine::Vector2 CanvasCentre(engine::Component* part) {
    // Corners 0 and 2 lie diagonally opposite, so their midpoint is the centre whatever the part's
    // pivot.
    engine::Vector3 c[4];
    part->GetComponent<engine::ui::RectTransform>()->GetWorldCorners(c);
    return {(c[0].x + c[2].x) * 0.5f, (c[0].y + c[2].y) * 0.5f};
  }
};

TEST_F(PropWindowTest, ANewPlayerSeesThreeOfEachAndBuyingNeedsTheWholePrice) {
  UseEnglish();
  LoadScene();
  UIPropWindow* w = Open();
  ASSERT_NE(w, nullptr);
  for (int row = 0; row < 3; ++row) {
    EXPECT_EQ(Stock(w, row), "3");
    EXPECT_FALSE(w->IsMaskShown(row));
    EXPECT_FALSE(w->IsOn(row));
  }
  // The prices of the prop table.
  EXPECT_EQ(w->priceTxtList[0]->text(), "150");
  EXPECT_EQ(w->priceTxtList[1]->text(), "200");
  EXPECT_EQ(w->priceTxtList[2]->text(), "250");

  ResManager* wallet = ResManager::Instance();
  // One short of the price of 150. Adding 1 afterwards makes it exact, which shows that the full
  // price is enough and leaves nothing over.
  wallet->EarnGold(149);
  Tap(CanvasCentre(w->buyBtnList[kMagnet].get()));
  EXPECT_EQ(wallet->Gold(), 149) << "too little gold spends nothing";
  EXPECT_EQ(PropManager::Instance()->CoinMagnet(), 3);
  EXPECT_EQ(Tip(), "Not enough gold");
  wallet->EarnGold(1);
  Tap(CanvasCentre(w->buyBtnList[kMagnet].get()));
  EXPECT_EQ(wallet->Gold(), 0);
  EXPECT_EQ(Stock(w, kMagnet), "4");
  EXPECT_FALSE(w->IsOn(kMagnet)) << "buying does not switch the prop on";
}

TEST_F(PropWindowTest, OutOfStockIsMaskedAndBuyingOneUncoversIt) {
  UseEnglish();
  LoadScene();
  // Uses up the three a new player starts with, before the window opens, so the row is built
  // already empty. The 250 gold is exactly the price of one.
  PropManager::Instance()->SpendInvincible(3);
  ResManager::Instance()->EarnGold(250);
  UIPropWindow* w = Open();
  ASSERT_TRUE(w->IsMaskShown(kInvincible));
  Tap(CanvasCentre(w->maskList[kInvincible].get()));
  EXPECT_EQ(Tip(), "You don't have this item");
  EXPECT_FALSE(w->IsOn(kInvincible)) << "the mask keeps the tap off the toggle";
  // Calls the purchase handler directly; the stock goes from 0 to 1 and the mask has to lift
  // without reopening the window.
  w->OnBuy(kInvincible);
  EXPECT_FALSE(w->IsMaskShown(kInvincible));
  EXPECT_EQ(Stock(w, kInvincible), "1");
}

TEST_F(PropWindowTest, APropSwitchedOnBeforeTheRunCostsOneAndIsTimedFromTheStart) {
  LoadScene();
  UIPropWindow* w = Open();
  Tap(CanvasCentre(w->useToggleList[kMagnet].get()));
  GameManager* game = GameManager::Peek();
  EXPECT_TRUE(game->IsUseCoinMagnet());
  EXPECT_EQ(PropManager::Instance()->CoinMagnet(), 2);
  // Two are left, so the mask here does not mean an empty stock: it also covers a prop that is
  // already in use.
  EXPECT_TRUE(w->IsMaskShown(kMagnet));
  EXPECT_TRUE(w->selectedList[kMagnet]->activeSelf());
  EXPECT_EQ(Countdowns(), 0) << "no countdown before the run";
  Close();
  Frames(1);

  w = Open();
  // The new window has to take the switched-on state from the game, as the earlier window is gone.
  EXPECT_TRUE(w->IsOn(kMagnet));
  EXPECT_TRUE(w->IsMaskShown(kMagnet));
  EXPECT_EQ(PropManager::Instance()->CoinMagnet(), 2) << "opening again takes nothing more";
  Close();
  Frames(1);

  game->StartGame();
  Frames(1);
  EXPECT_EQ(Countdowns(), 1);
  // The prop must still work after 30 s; the 1.5 s added below take the total past the 31st
  // second, where it ends.
  Seconds(30.0f);
  EXPECT_TRUE(game->IsUseCoinMagnet());
  Seconds(1.5f);
  EXPECT_FALSE(game->IsUseCoinMagnet()) << "the timer ends at its 31st tick";
  // The widget gets one further frame to disappear after the prop has ended.
  Frames(1);
  EXPECT_EQ(Countdowns(), 0);
}

TEST_F(PropWindowTest, APropSwitchedOnDuringTheRunShowsItsCountdownAtOnceAndACrashEndsIt) {
  LoadScene();
  GameManager* game = GameManager::Peek();
  game->StartGame();
  Frames(1);
  UIPropWindow* w = Open();
  Tap(CanvasCentre(w->useToggleList[kInvincible].get()));
  EXPECT_TRUE(game->IsUseInvincible());
  EXPECT_EQ(PropManager::Instance()->Invincible(), 2);
  Frames(1);
  EXPECT_EQ(Countdowns(), 1);
  game->GameOver();
  // The crash ends the prop at once, while its widget checks only once a second; hence the wait of
  // 1.1 s before counting.
  EXPECT_FALSE(game->IsUseInvincible());
  Seconds(1.1f);
  EXPECT_EQ(Countdowns(), 0) << "the widget goes at its next step once the prop has ended";
}

TEST_F(PropWindowTest, AfterTheThirdFailureTheWindowPointsAtInvincibilityOnce) {
  LoadScene();
  // Written straight into the table, keyed by the current level, in place of crashing three times.
  GameManager::LevelFailTimes()[LevelManager::Instance()->CurrentLevel()] = 3;
  UIPropWindow* w = Open();
  ASSERT_EQ(TopName(), "UIGuide(Clone)");
  auto* guide = UIManager::Instance()->topWindows().back()->GetComponent<UIGuideWindow>();
  ASSERT_NE(guide, nullptr);
  // The finger area lies on the invincibility stock, a little off it.
  const engine::Vector2 stock = CanvasCentre(w->stockTxtList[kInvincible].get());
  const engine::Vector2 area = CanvasCentre(guide->fingerArea.get());
  // The 6-unit shift is the hint's own offset from the stock text, with a unit of tolerance for
  // layout rounding.
  EXPECT_NEAR(area.x, stock.x + 6.0f, 1.0f);
  EXPECT_NEAR(area.y, stock.y - 6.0f, 1.0f);
  Tap(area);
  EXPECT_EQ(TopName(), "UIProp(Clone)") << "the hint closed";
  // One tap does two things: it closes the hint and switches the prop on, which takes the stock
  // from 3 to 2.
  EXPECT_TRUE(w->IsOn(kInvincible));
  EXPECT_TRUE(GameManager::Peek()->IsUseInvincible());
  EXPECT_EQ(PropManager::Instance()->Invincible(), 2);
  Close();
  Frames(1);
  Open();
  EXPECT_EQ(TopName(), "UIProp(Clone)") << "the guide is offered once";
}

TEST_F(PropWindowTest, TappingBesideTheHintClosesItWithoutTriggeringTheControl) {
  LoadScene();
  engine::GameObject* go = UIManager::Instance()->PushWindow("UI/UIGuide", true);
  Frames(1);
  auto* guide = go->GetComponent<UIGuideWindow>();
  int taps = 0;
  guide->InitPanel(
      {200.0f, 300.0f}, false, true, false, [&] { ++taps; }, "Look here");
  Frames(1);
  EXPECT_EQ(guide->tipWordText->text(), "Look here");
  // Far from the hint's point at (200, 300), so the tap lands outside the finger area: the
  // callback must stay unused while the hint still closes.
  Tap({-400.0f, -700.0f});
  EXPECT_EQ(taps, 0);
  EXPECT_NE(TopName(), "UIGuide(Clone)");
}

TEST_F(PropWindowTest, ArabicMirrorsTheRowsAndBothLayoutsAreKeptToLookAt) {
  for (LocaleCode code : {LocaleCode::en_US, LocaleCode::ar_SA}) {
    world.reset();
    world = std::make_unique<engine::World>();
    MakeBackground({0.35f, 0.62f, 0.42f, 1.0f});
    // The localization object outlives the world. The locale is changed and the old texts dropped
    // before Init loads the new ones, and all of it comes before any window is built.
    Localization::Instance()->SetLocale(code);
    Localization::Instance()->ClearDic();
    ASSERT_TRUE(Localization::Instance()->Init());
    UIText::ClearFont();
    LoadScene();
    UIPropWindow* w = Open();
    Frames(2);
    // Only the order of icon and buy button within the first row is compared, so the check does
    // not depend on exact positions.
    const float iconX = CanvasCentre(w->rowList[0]->Find("Icon")).x;
    const float buyX = CanvasCentre(w->buyBtnList[0].get()).x;
    if (code == LocaleCode::ar_SA)
      EXPECT_GT(iconX, buyX) << "right to left: the icon leads on the right";
    else
      EXPECT_LT(iconX, buyX);
    Keep(Render(), std::string("propwindow_") + LocaleCodes::FileText(code));
  }
}

}  // namespace
