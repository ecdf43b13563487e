/*
 * Exercises the title's main window: its tabs, the wallet's way into the shop, the bar that leaves
 * when a run starts, and the badges. The main window sits on the top stack while the window of the
 * open tab sits on the ordinary one, so a size of one there means the previous tab was closed.
 * Badge tests change a manager or a stored value and compare the label with a count worked out
 * from the same data. Templates must be arranged before the main window is pushed, because the
 * offered tabs depend on which windows exist.
 */
#include <gtest/gtest.h>

#include "engine/ui/RectTransform.h"
#include "game/core/AppConst.h"
#include "game/economy/AchievementManager.h"
#include "game/economy/CarManager.h"
#include "game/economy/ResManager.h"
#include "game/economy/ShopBook.h"
#include "game/economy/TaskManager.h"
#include "game/ui/play/UIResourcePanel.h"
#include "tests/playwindows/PlayFixture.h"

namespace {

using Tab = UIMainWindow::TabType;

// Turns tab types into buttons and screen points, so that tests can use a tab either directly or
// with the mouse.
class MainWindowTest : public play_test::PlayTest {
 protected:
  // The shop is the default branch, so a value without a case of its own also yields the shop
  // button. The pointers belong to the window and die with it.
  static engine::ui::Button* TabButton(UIMainWindow* m, Tab t) {
    switch (t) {
      case Tab::SETTING: return m->settingBtn.get();
      case Tab::ACHIEVEMENT: return m->achievementBtn.get();
      case Tab::GAME: return m->gameBtn.get();
      case Tab::GARAGE: return m->garageBtn.get();
      default: return m->shopBtn.get();
    }
  }
  // Tab centres: 216 apart across the bottom bar, 112 up.
  static engine::Vector2 TabPoint(Tab t) {
    // Indexed by the enum's value, so the order must follow TabType; slot 0 is filler that keeps
    // the indices aligned. Index 5, for example, gives x = 432 and y = -960 + 112 = -848.
    const float x[] = {0, -432, -216, 0, 216, 432};
    return FromBottom(x[static_cast<int>(t)], 112.0f);
  }
  static engine::Vector2 GoldPoint() { return FromTop(-360.0f, 96.0f); }
  // Reads the ordinary stack, where tab windows live, and not the top stack that holds the main
  // window itself.
  static std::string TopName() { return TopOrdinary() ? TopOrdinary()->gameObject()->name() : "none"; }
};

TEST_F(MainWindowTest, OnlyTabsWhoseWindowsExistAreOfferedAndGameOpensFirst) {
  WithStandIns({"UI/UISetting", "UI/UIShop"});
  UIMainWindow* main = PushMain();
  ASSERT_NE(main, nullptr);

  EXPECT_EQ(main->currentType, Tab::GAME);
  // The main window is not counted here, as it was pushed on the other stack.
  ASSERT_EQ(UIManager::Instance()->windows().size(), 1u);
  EXPECT_NE(Game(), nullptr);
  const struct {
    Tab tab;
    bool shown;
  } cases[] = {
      {Tab::SETTING, true}, {Tab::ACHIEVEMENT, true}, {Tab::GAME, true}, {Tab::GARAGE, true}, {Tab::SHOP, true}};
  for (const auto& c : cases) {
    engine::ui::Button* b = TabButton(main, c.tab);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->gameObject()->activeSelf(), c.shown) << static_cast<int>(c.tab);
    EXPECT_TRUE(b->interactable()) << static_cast<int>(c.tab);  // on its own tab, play starts the run
  }
  // The wallet's add buttons lead to the shop, which is there.
  EXPECT_TRUE(main->resourcePanel->goldAddBtn->gameObject()->activeSelf());
}

TEST_F(MainWindowTest, WithoutAShopTheWalletOffersNoAddButtonsAndTappingGoldKeepsTheGameTab) {
  // The third argument leaves the real shop template out of the overlay, which is what makes the
  // window missing.
  WithStandIns({}, "", {"UI/UIShop"});
  UIMainWindow* main = PushMain();
  ASSERT_NE(main, nullptr);
  EXPECT_FALSE(TabButton(main, Tab::SHOP)->gameObject()->activeSelf());
  for (Tab t : {Tab::SETTING, Tab::GARAGE})
    EXPECT_TRUE(TabButton(main, t)->gameObject()->activeSelf()) << "their windows are there";
  EXPECT_FALSE(main->resourcePanel->goldAddBtn->gameObject()->activeSelf());
  // Kept as a pointer so that the later comparison proves the same window stayed, and not that an
  // equal one was opened in its place.
  UIWindow* game = TopOrdinary();
  main->OnResourceItemClick(ResourceType::GOLD);
  Frames(1);
  EXPECT_EQ(TopOrdinary(), game);
  EXPECT_EQ(main->currentType, Tab::GAME);
}

TEST_F(MainWindowTest, TabsToggleWithTheMouseAndTheOpenTabDoesNothing) {
  WithStandIns({"UI/UISetting", "UI/UIShop"});
  UIMainWindow* main = PushMain();
  ASSERT_NE(main, nullptr);

  Tap(TabPoint(Tab::SHOP));
  EXPECT_EQ(main->currentType, Tab::SHOP);
  EXPECT_EQ(TopName(), "UIShop(Clone)");
  EXPECT_EQ(UIManager::Instance()->windows().size(), 1u);  // the game tab was closed
  EXPECT_TRUE(main->gameBtn->interactable());
  // The open tab's button is disabled, but the game tab is the exception: its button also starts
  // the run and stays usable.
  EXPECT_FALSE(main->shopBtn->interactable());

  // The open tab again: the same window stays, nothing is made anew.
  UIWindow* shop = TopOrdinary();
  Tap(TabPoint(Tab::SHOP));
  // The disabled button keeps the tap from getting this far, so the direct call checks that the
  // method itself ignores the tab already open.
  main->ToggleTab(Tab::SHOP);
  Frames(1);
  EXPECT_EQ(TopOrdinary(), shop);
  EXPECT_EQ(UIManager::Instance()->windows().size(), 1u);

  Tap(TabPoint(Tab::SETTING));
  EXPECT_EQ(TopName(), "UISetting(Clone)");
  EXPECT_TRUE(main->shopBtn->interactable());
  Tap(TabPoint(Tab::GAME));
  EXPECT_EQ(TopName(), "UIGame(Clone)");
  EXPECT_EQ(main->currentType, Tab::GAME);
  EXPECT_TRUE(main->settingBtn->interactable());
  // Still one after three changes of tab: each change closes the window it leaves.
  EXPECT_EQ(UIManager::Instance()->windows().size(), 1u);
}

TEST_F(MainWindowTest, GoldOpensTheShopOnlyBeforeTheRun) {
  WithStandIns({"UI/UIShop"});
  UIMainWindow* main = PushMain();
  ASSERT_NE(main, nullptr);
  Tap(GoldPoint());
  EXPECT_EQ(TopName(), "UIShop(Clone)");
  Tap(TabPoint(Tab::GAME));
  ASSERT_EQ(TopName(), "UIGame(Clone)");

  StartRun();
  Frames(1);
  // The start message sets this flag, and from then on the wallet must no longer lead away from
  // the game.
  EXPECT_TRUE(main->startGame);
  // Three ways in are tried during the run: the add button pressed directly, a tap on the gold
  // display, and the handler called for each resource type. None may change the tab.
  main->resourcePanel->goldAddBtn->Press();
  Tap(GoldPoint());
  for (auto type : {ResourceType::GOLD, ResourceType::CHIP, ResourceType::OIL}) main->OnResourceItemClick(type);
  Frames(1);
  EXPECT_EQ(TopName(), "UIGame(Clone)");
  EXPECT_EQ(main->currentType, Tab::GAME);
}

TEST_F(MainWindowTest, TheToolBarSlidesOffOnceWhenTheRunStarts) {
  UIMainWindow* main = PushMain();
  ASSERT_NE(main, nullptr);
  // Taken before the run starts, since everything below is measured as a distance from this
  // resting place.
  const engine::Vector2 rest = main->toolBar->anchoredPosition();
  StartRun();
  Seconds(0.5f);
  const float halfway = main->toolBar->anchoredPosition().y;
  // Being strictly between 50 and 500 below the start shows that the bar glides and does not jump
  // to its end.
  EXPECT_LT(halfway, rest.y - 50.0f);
  EXPECT_GT(halfway, rest.y - 500.0f);
  // Together with the first half second this makes 1.1 s, enough for the slide to have ended.
  Seconds(0.6f);
  EXPECT_NEAR(main->toolBar->anchoredPosition().y, rest.y - 500.0f, 0.01f);
  EXPECT_FLOAT_EQ(main->toolBar->anchoredPosition().x, rest.x);
  // A second start message (a continue) moves nothing further.
  StartRun();
  // Long enough for a whole second slide, which would leave the bar 1000 below its rest and not
  // 500.
  Seconds(1.2f);
  EXPECT_NEAR(main->toolBar->anchoredPosition().y, rest.y - 500.0f, 0.01f);
}

TEST_F(MainWindowTest, ExitingStopsListeningAndDestroysTheWindow) {
  UIMainWindow* main = PushMain();
  ASSERT_NE(main, nullptr);
  // The reference turns false once the window is destroyed. The raw pointer must not be used after
  // the pop.
  engine::Ref<UIMainWindow> ref(main);
  UIManager::Instance()->PopWindow(true);
  Frames(1);
  EXPECT_FALSE(ref);
  StartRun();  // nobody left to answer
  // A handler still subscribed would now run on a destroyed window; this message is the one that
  // refreshes the shop badge.
  Korvane::Singleton<EventEmitter>::Instance()->Emit(GMessage::OPEN_NORMAL_BOX);
  Frames(1);
}

TEST_F(MainWindowTest, ShopBadgeShowsTodaysFreeBoxes) {
  WithStandIns({"UI/UIShop"});
  UIMainWindow* main = PushMain();
  ASSERT_NE(main, nullptr);
  // The badge is the parent of its label, so hiding it hides background and number together.
  engine::GameObject* badge = main->shopTipTxt->transform()->parent()->gameObject();
  EXPECT_TRUE(badge->activeSelf());
  EXPECT_EQ(main->shopTipTxt->text(), std::to_string(AppConst::DAILY_AD_LOTTERY_COUNT));

  // Zero and a negative count both hide the badge, and the final 1 shows that it comes back. A
  // null text means the label is not checked while hidden.
  const struct {
    int stored;
    bool shown;
    const char* text;
  } cases[] = {{3, true, "3"}, {0, false, nullptr}, {-2, false, nullptr}, {1, true, "1"}};
  // Today's reset is done first, so that refreshing the badge does not refill the counts stored in
  // the loop.
  ShopBook::DailyReset(engine::WallClock::Now());
  for (const auto& c : cases) {
    PlayerPrefsManager::SaveEncryptedInt(UIMainWindow::LOTTERY_TIMES_KEY, c.stored);
    // Saving a value tells nobody; the message makes the window read it again. No frame is stepped
    // before the checks, so the badge has to change within this call.
    Korvane::Singleton<EventEmitter>::Instance()->Emit(GMessage::OPEN_NORMAL_BOX);
    EXPECT_EQ(badge->activeSelf(), c.shown) << c.stored;
    if (c.text) {
      EXPECT_EQ(main->shopTipTxt->text(), c.text);
    }
  }
  // The next day gives the boxes back, before the shop has been opened.
  engine::WallClock::Simulate(engine::WallClock::Now() + 86400);
  Korvane::Singleton<EventEmitter>::Instance()->Emit(GMessage::OPEN_NORMAL_BOX);
  EXPECT_TRUE(badge->activeSelf());
  EXPECT_EQ(main->shopTipTxt->text(), std::to_string(AppConst::DAILY_AD_LOTTERY_COUNT));
}

TEST_F(MainWindowTest, TaskBadgeCountsTasksReadyToClaim) {
  WithStandIns({"UI/UITask"});
  UIMainWindow* main = PushMain();
  ASSERT_NE(main, nullptr);
  engine::GameObject* badge = main->taskTipTxt->transform()->parent()->gameObject();
  TaskManager* tasks = TaskManager::Instance();
  // Counts afresh from the task list on each call, giving an expected number that does not come
  // from the window.
  auto ready = [&] {
    int n = 0;
    for (const TaskData& t : tasks->GetTaskList()) n += t.state() == TaskData::State::Receivable;
    return n;
  };
  // Compared with the count and not with a fixed false, so the test holds whatever the task table
  // offers a new player.
  EXPECT_EQ(badge->activeSelf(), ready() > 0);

  // Enough of every counter finishes the first task of each chain.
  for (int type = 201; type <= 209; ++type) tasks->Collect(static_cast<TaskType>(type), 100000);
  const int n = ready();
  // More than one ready task leaves at least one after the claim, so the label still has a number
  // to show.
  ASSERT_GT(n, 1);
  EXPECT_TRUE(badge->activeSelf());
  EXPECT_EQ(main->taskTipTxt->text(), std::to_string(n));

  // Claiming one lowers the count (or lists its successor, also ready).
  const int first = tasks->GetTaskList().front().configItem->Id();
  ASSERT_TRUE(tasks->GetReward(first));
  EXPECT_EQ(main->taskTipTxt->text(), std::to_string(ready()));
}

TEST_F(MainWindowTest, GarageBadgeCountsRewardsWithinTheTrophies) {
  WithStandIns({"UI/UIGarage"});
  UIMainWindow* main = PushMain();
  ASSERT_NE(main, nullptr);
  engine::GameObject* badge = main->garageTipTxt->transform()->parent()->gameObject();
  EXPECT_FALSE(badge->activeSelf());  // a new player has no trophies

  AchievementManager* achievements = AchievementManager::Instance();
  // Every goal of the first cars reached: three trophies a car.
  for (int car = 100010; car <= 100040; car += 10)
    for (int type = 101; type <= 108; ++type) achievements->Collect(car, static_cast<AchievementType>(type), 100000);
  // A reward is ready when it is unclaimed and its AddCup is no more than the trophies held. Four
  // cars at three trophies each give 12, so a reward needing 12 counts and one needing 13 does
  // not.
  auto ready = [&] {
    int n = 0;
    for (const GarageRewardData& r : achievements->GetGarageRewardList())
      n += !r.isCompleted && r.configItem->AddCup() <= achievements->GetTotalTrophyCount();
    return n;
  };
  const int n = ready();
  ASSERT_GT(n, 0);
  EXPECT_TRUE(badge->activeSelf());
  EXPECT_EQ(main->garageTipTxt->text(), std::to_string(n));

  ASSERT_TRUE(achievements->GetReward(achievements->GetGarageRewardList().front().configItem->Id()));
  // Claiming removes exactly one from the count. If it was the last, the badge goes and its label
  // no longer matters.
  EXPECT_EQ(badge->activeSelf(), n > 1);
  if (n > 1) {
    EXPECT_EQ(main->garageTipTxt->text(), std::to_string(n - 1));
  }
}

TEST_F(MainWindowTest, NewCarBadgeFollowsTheChips) {
  WithStandIns({"UI/UIGarage"});
  UIMainWindow* main = PushMain();
  ASSERT_NE(main, nullptr);
  ResManager* res = ResManager::Instance();
  // Emptying the wallet first gives a known start of zero chips, whatever a new player is given.
  res->SpendChip(res->Chip());
  Frames(1);
  EXPECT_FALSE(main->newCarUnlockTip->activeSelf());
  res->EarnChip(ResManager::MAX_CHIP);
  // The first check ties the badge to the manager's own rule; the second makes sure that rule
  // really is true here, as two false values would also agree.
  EXPECT_EQ(main->newCarUnlockTip->activeSelf(), CarManager::Instance()->CanBuyNewCar());
  EXPECT_TRUE(main->newCarUnlockTip->activeSelf());
  res->SpendChip(res->Chip());
  // No frame passes after the spending, so the badge must follow the change of chips at once.
  EXPECT_FALSE(main->newCarUnlockTip->activeSelf());
}

}  // namespace
