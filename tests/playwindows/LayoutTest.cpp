#include <gtest/gtest.h>

#include "engine/assets/Assets.h"
#include "game/economy/ResManager.h"
#include "game/localization/LocaleCode.h"
#include "game/ui/UIText.h"
#include "game/ui/play/UIPropCountdown.h"
#include "tests/playwindows/PlayFixture.h"

namespace {

class LayoutTest : public play_test::PlayTest {};

// The title with every tab landed, then the run: the screen's middle stays clear, and the tab bar
// leaves the bottom of the screen.
TEST_F(LayoutTest, TitleShowsEveryPartAndTheRunClearsTheMiddleAndTheBottom) {
  UseEnglish();
  WithStandIns({"UI/UISetting", "UI/UITask", "UI/UIGarage", "UI/UIShop"});
  const engine::Color scene{0.35f, 0.62f, 0.42f, 1.0f};
  MakeBackground(scene);
  ResManager::Instance()->EarnGold(999999);
  ResManager::Instance()->SpendOil(3);
  UIMainWindow* main = PushMain();
  ASSERT_NE(main, nullptr);
  Frames(2);
  ui_test::Pixels title = Render();
  Keep(title, "playwindows_title");
  // Tab bar: the warm white strip at the bottom; the invitation in the middle.
  EXPECT_TRUE(Near(title.At(20, 4), {1.0f, 0.973f, 0.933f, 1.0f}));
  EXPECT_FALSE(Near(title.At(kWidth / 2, kHeight / 2 - 30), scene));

  StartRun();
  Seconds(1.2f);
  ui_test::Pixels play = Render();
  Keep(play, "playwindows_play");
  for (int y : {kHeight / 2 + 150, kHeight / 2, kHeight / 2 - 150})
    for (int x : {20, kWidth / 2, kWidth - 20}) EXPECT_TRUE(Near(play.At(x, y), scene)) << x << "," << y;
  EXPECT_TRUE(Near(play.At(20, 4), scene));                      // the bar has slid off
  EXPECT_FALSE(Near(play.At(kWidth / 2, kHeight - 60), scene));  // the display stays at the top
}

// Pictures to look at: the display with three prop countdowns, and the title in the wider scripts.
TEST_F(LayoutTest, PropCountdownsAndOtherScriptsFitTheLayout) {
  UseEnglish();
  MakeBackground({0.35f, 0.62f, 0.42f, 1.0f});
  ASSERT_NE(PushMain(), nullptr);
  StartRun();
  engine::GameObject* holder = engine::GameObject::Find("Prop");
  ASSERT_NE(holder, nullptr);
  for (PropType type : {PropType::CoinMagnet, PropType::DoubleCoin, PropType::Invincible}) {
    engine::GameObject* widget = engine::Object::Instantiate(engine::Assets::LoadTemplate("UI/PropCountdown"));
    widget->SendMessage("InitUI", std::any(type));
    widget->transform()->SetParent(holder->transform(), false);
  }
  // Without a game controller no prop is working: they go at their first step, after a second.
  Seconds(0.5f);
  Keep(Render(), "playwindows_props");

  for (LocaleCode code : {LocaleCode::ar_SA, LocaleCode::ja_JP}) {
    world.reset();
    world = std::make_unique<engine::World>();
    MakeBackground({0.35f, 0.62f, 0.42f, 1.0f});
    Localization::Instance()->SetLocale(code);
    Localization::Instance()->ClearDic();
    ASSERT_TRUE(Localization::Instance()->Init());
    UIText::ClearFont();
    ASSERT_NE(PushMain(), nullptr);
    Frames(2);
    Keep(Render(), std::string("playwindows_title_") + LocaleCodes::FileText(code));
  }
}

}  // namespace
