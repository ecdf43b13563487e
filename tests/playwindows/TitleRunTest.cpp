#include <gtest/gtest.h>

#include "engine/scene/ComponentRegistry.h"
#include "game/core/AppConst.h"
#include "game/core/flow/GameManager.h"
#include "game/core/flow/Transfer.h"
#include "game/economy/ResManager.h"
#include "game/stage/LevelManager.h"
#include "game/stage/StageManager.h"
#include "game/ui/play/UIPropCountdown.h"
#include "tests/playwindows/PlayFixture.h"

namespace {

// The title screen and a run as the game controller drives them, on the shipped level and assets.
// Prop countdowns go under the display's own "Prop" holder.
class TitleRunTest : public play_test::PlayTest {
 protected:
  TitleRunTest() { GameManager::LevelFailTimes().clear(); }
  ~TitleRunTest() override { GameManager::LevelFailTimes().clear(); }
  void StartScene() {
    world->SetSceneBuilder([](engine::World&, const std::string&) { return true; });
    gm = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
    Frames(2);
  }
  static UIMainWindow* Main() {
    const auto& top = UIManager::Instance()->topWindows();
    return top.empty() ? nullptr : top.front()->GetComponent<UIMainWindow>();
  }
  static std::vector<UIPropCountdown*> Countdowns() {
    std::vector<UIPropCountdown*> out;
    if (engine::GameObject* holder = engine::GameObject::Find("Prop"))
      for (int i = 0; i < holder->transform()->childCount(); ++i)
        if (auto* c = holder->transform()->GetChild(i)->gameObject()->GetComponent<UIPropCountdown>()) out.push_back(c);
    return out;
  }
  GameManager* gm = nullptr;
};

TEST_F(TitleRunTest, OneClickOnThePlayAreaStartsTheRunAndTheTitleTurnsIntoTheDisplay) {
  StartScene();
  UIMainWindow* main = Main();
  ASSERT_NE(main, nullptr);
  UIGameWindow* game = Game();
  ASSERT_NE(game, nullptr);
  auto* press = game->GetComponentsInChildren<Korvane::GameTransfer>().front();
  ASSERT_TRUE(press->gameObject()->activeInHierarchy());
  const int oil = ResManager::Instance()->Oil();

  // The wallet and the tab bar take their taps: the screen's middle starts the run.
  Tap(FromTop(-360.0f, 96.0f));
  EXPECT_FALSE(gm->IsPlayingGame());
  // The gold's add button opened the shop; the game tab brings the play area back.
  EXPECT_EQ(main->currentType, UIMainWindow::TabType::SHOP);
  main->OnGameButtonClicked();
  Frames(1);
  game = Game();  // a tab's window is made anew each time it opens
  ASSERT_NE(game, nullptr);
  press = game->GetComponentsInChildren<Korvane::GameTransfer>().front();
  Tap({0.0f, 0.0f});
  EXPECT_TRUE(gm->IsPlayingGame());
  EXPECT_TRUE(main->startGame);
  EXPECT_EQ(ResManager::Instance()->Oil(), oil - AppConst::CONSUME_OIL_LEVEL);
  EXPECT_FALSE(press->gameObject()->activeSelf());  // the hold-to-drive invitation goes with it

  // Progress shows on the display within the timer's step.
  StageManager::Instance()->UpdateCurrentProgress(2);
  const float rate = StageManager::Instance()->ProgressRate();
  ASSERT_GT(rate, 0.0f);
  Seconds(1.2f);
  EXPECT_FLOAT_EQ(game->targetProgressRate, rate);
  EXPECT_EQ(game->progressRateTxt->text(),
            Localization::Instance()->GetString(Language::LEVEL_PROGRESS, {static_cast<int>(rate * 100.0f)}));
}

TEST_F(TitleRunTest, ALevelFailedThreeTimesPointsAtThePropButtonOnTheTitle) {
  WithStandIns({"UI/UIGuide", "UI/UIProp"}, "{\"type\": \"GuideProbe\"}");
  GameManager::LevelFailTimes()[LevelManager::Instance()->CurrentLevel()] = 3;
  StartScene();
  const auto& top = UIManager::Instance()->topWindows();
  ASSERT_EQ(top.size(), 2u);
  EXPECT_EQ(top.back()->gameObject()->name(), "UIGuide(Clone)");
}

TEST_F(TitleRunTest, PropCountdownEmptiesOverThePropTimeOrGoesWhenThePropEnds) {
  StartScene();
  gm->UseCoinMagnet();
  gm->UseInvincible();
  gm->StartGame();
  ASSERT_TRUE(gm->IsPlayingGame());
  Frames(1);
  std::vector<UIPropCountdown*> widgets = Countdowns();
  ASSERT_EQ(widgets.size(), 2u);
  UIPropCountdown* magnet = widgets[0]->type == PropType::CoinMagnet ? widgets[0] : widgets[1];
  UIPropCountdown* shield = magnet == widgets[0] ? widgets[1] : widgets[0];
  EXPECT_EQ(shield->type, PropType::Invincible);
  EXPECT_EQ(shield->icon->sprite()->name, shield->invincible);
  EXPECT_EQ(magnet->icon->sprite()->name, magnet->coinMagnet);
  EXPECT_EQ(magnet->duration(), 30);
  EXPECT_NE(magnet->transform()->localPosition(), shield->transform()->localPosition());

  Seconds(10.0f);
  EXPECT_EQ(magnet->countdown, 20);
  EXPECT_NEAR(magnet->countdownImage->fillAmount(), 20.0f / 30.0f, 1e-4f);

  // A crash ends both props: the widgets go at their next step, not at the end of the time.
  engine::Ref<UIPropCountdown> a(magnet), b(shield);
  gm->GameOver();
  Seconds(1.05f);
  EXPECT_FALSE(a);
  EXPECT_FALSE(b);
}

TEST_F(TitleRunTest, PropCountdownRemovesItselfWhenItsTimeRunsOut) {
  StartScene();
  gm->StartGame();
  gm->UseDoubleCoin();
  gm->UseProp(PropType::DoubleCoin);
  Frames(1);
  ASSERT_EQ(Countdowns().size(), 1u);
  engine::Ref<UIPropCountdown> widget(Countdowns().front());
  EXPECT_EQ(widget->icon->sprite()->name, widget->doubleCoin);
  Seconds(2.5f);
  ASSERT_TRUE(widget);
  EXPECT_EQ(widget->countdown, 28);
  // The last two seconds of the thirty.
  widget->countdown = 2;
  Seconds(1.0f);
  ASSERT_TRUE(widget);
  EXPECT_NEAR(widget->countdownImage->fillAmount(), 1.0f / 30.0f, 1e-4f);
  Seconds(1.0f);
  EXPECT_FALSE(widget);
}

}  // namespace
