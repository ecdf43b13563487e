/*
 * Runs the task tab against prepared saves and checks rows, payment, badge and scroll position. A
 * row is Unreceivable until its counter reaches the target, then Receivable, and Received once
 * claimed. The claimed ids decide which task stands for a chain: the one after the last claimed,
 * or the final one when the chain is done. Taps go to canvas points worked out from the cells, so
 * a row has to be in view before it can be tapped. After a Restart, windows and cells from before
 * it must be fetched again.
 */
#include <gtest/gtest.h>

#include "game/audio/SoundManager.h"
#include "tests/taskwindows/TaskFixture.h"

namespace {

using State = TaskData::State;

class TaskWindowTest : public task_test::TaskTest {};

TEST_F(TaskWindowTest, ATaskFinishedInPlayIsReadyWhenTheTabOpensAndTheBadgeShowsIt) {
  // One short of the target of 20, so a single Collect crosses it.
  Saved(R"({"PassBy":19})");
  ASSERT_NE(main = PushMain(), nullptr);
  EXPECT_FALSE(Badge()->activeSelf());
  StartRun();
  TaskManager::Instance()->Collect(TaskType::PassBy, 1);  // the twentieth near miss, in play
  EXPECT_TRUE(Badge()->activeSelf());
  EXPECT_EQ(main->taskTipTxt->text(), "1");

  // The badge is read again from a new main window, so the 1 it shows has to come from the stored
  // count and not from the old managers.
  Restart();  // the run ends and the scene is loaded again
  ASSERT_NE(main = PushMain(), nullptr);
  EXPECT_EQ(main->taskTipTxt->text(), "1");
  Tap(TabPoint());
  Frames(2);
  UITaskWindow* w = TopOrdinary()->GetComponent<UITaskWindow>();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->gameObject()->name(), "UITask(Clone)");
  ASSERT_FALSE(w->taskList().empty());
  EXPECT_EQ(ListedIds(w).front(), 205001) << "ready tasks come first";
  TaskItemCell* ready = w->CellOf(205001);
  ASSERT_NE(ready, nullptr);
  EXPECT_EQ(ready->state(), State::Receivable);
  EXPECT_TRUE(ready->receiveBtn()->interactable());
  EXPECT_EQ(TextAt(ready, "ReceiveBtn/Text"), "Claim");
  EXPECT_EQ(TextAt(ready, "TitlePanel/Title"), "Close shave");
  EXPECT_EQ(TextAt(ready, "Desc"), "Pull off 20 near misses");
  EXPECT_EQ(TextAt(ready, "Icon/Tag/Text"), "200");
  TaskItemCell* open = w->CellOf(201001);
  ASSERT_NE(open, nullptr);
  EXPECT_EQ(open->state(), State::Unreceivable);
  EXPECT_FALSE(open->receiveBtn()->interactable());
  EXPECT_EQ(TextAt(open, "ReceiveBtn/Text"), "Not done");
}

// Follows one claim through its effects: gold, sound, stored ids, badge, tip and the successor's
// row, then checks them against a restarted program.
TEST_F(TaskWindowTest, AClaimPaysOnceHoweverQuicklyItIsPressedAndStaysPaidAfterARestart) {
  Saved(R"({"PassBy":19})");
  UITaskWindow* w = OpenTasks();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(w->CellOf(205001)->state(), State::Unreceivable);
  // 19 + 1 reaches the target of 20, and the listed cell must turn Receivable without the tab
  // being reopened.
  TaskManager::Instance()->Collect(TaskType::PassBy, 1);  // the count moves while the tab is open
  ASSERT_EQ(w->CellOf(205001)->state(), State::Receivable);
  const int gold = ResManager::Instance()->Gold();
  const std::vector<int> before = ListedIds(w);
  EXPECT_EQ(std::count(before.begin(), before.end(), 205002), 0) << "hidden until its head is claimed";
  TaskItemCell* cell = w->CellOf(205001);
  ASSERT_NE(cell, nullptr);
  // Worked out before the claim, since the list changes with it; both taps go to this same point.
  const engine::Vector2 button = Centre(cell->receiveBtn());

  Tap(button);
  int chimes = 0;
  // Counts the channels now playing the claim clip. A channel may have no audio or no clip, so
  // both are checked before the name is read.
  for (const auto& channel : Korvane::SoundManager::Instance()->soundList())
    if (channel->MyAudio && channel->MyAudio->isPlaying() && channel->MyAudio->clip() &&
        channel->MyAudio->clip()->name() == "task_claim")
      ++chimes;
  EXPECT_EQ(chimes, 1) << "the claim is heard";
  Tap(button);  // the next frame, on the row as it now stands
  // Presses the button of the cell held since before the claim, whatever row it shows now, without
  // going through a canvas point.
  cell->receiveBtn()->Press();
  // One payment of 200, the reward shown on the row's tag; a second payment would give gold + 400.
  EXPECT_EQ(ResManager::Instance()->Gold(), gold + 200);
  EXPECT_EQ(PlayerPrefsManager::LoadEncryptedString(TaskManager::STORAGE_COMPLETED_TASK, ""), "[205001]");
  EXPECT_FALSE(Badge()->activeSelf());
  EXPECT_EQ(TipText(), "") << "the second press met a disabled button, not a failed claim";
  std::vector<int> ids = ListedIds(w);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), 205001), 0);
  ASSERT_EQ(std::count(ids.begin(), ids.end(), 205002), 1) << "its successor takes its place";
  EXPECT_EQ(w->CellOf(205002)->state(), State::Unreceivable);
  // The count belongs to the whole chain and does not restart at a claim: the 20 that finished
  // 205001 already count towards the 100 of 205002.
  EXPECT_EQ(TextAt(w->CellOf(205002), "TitlePanel/Progress"), "(20/100)");

  Restart();
  ASSERT_NE(w = OpenTasks(), nullptr);
  EXPECT_EQ(ResManager::Instance()->Gold(), gold + 200);
  ids = ListedIds(w);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), 205001), 0);
  EXPECT_EQ(std::count(ids.begin(), ids.end(), 205002), 1);
  // The claimed task has no row left to tap, so the handler is called directly. It must pay
  // nothing and show the error tip.
  w->OnReceiveButtonClicked(205001);
  EXPECT_EQ(ResManager::Instance()->Gold(), gold + 200);
  EXPECT_EQ(TipText(), Loc(Language::GET_TASK_REWARD_ERR));
}

TEST_F(TaskWindowTest, ProgressIsCappedAtTheTargetInTheShortNumberForm) {
  struct Case {
    const char* counters;
    const char* claimed;
    int task;
    const char* progress;
  };
  // The count is first capped at the target, then shortened by cutting off, not rounding. 1999
  // against 1000 is capped to 1000 and shows 1K, while 4999 against 5000 stays below its target
  // and shows 4K. 999 is still written in full. The last case uses the largest 32-bit signed
  // count. The later tasks of a chain need the earlier ids claimed, or they would not be listed.
  const Case cases[] = {
      {R"({})", "[]", 201001, "(0/2)"},
      {R"({"PassBy":600})", "[]", 205001, "(20/20)"},
      {R"({"HighestScore":999})", "[]", 202001, "(999/1K)"},
      {R"({"HighestScore":1000})", "[]", 202001, "(1K/1K)"},
      {R"({"MagnetCoin":1999})", "[204001]", 204002, "(1K/1K)"},
      {R"({"MagnetCoin":4999})", "[204001,204002]", 204003, "(4K/5K)"},
      {R"({"HighestScore":2147483647})", "[202001,202002]", 202003, "(20K/20K)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.counters + std::string(" ") + c.claimed);
    // The managers of the previous case hold its counters, so they are made anew before the next
    // save is written.
    Restart();
    Saved(c.counters, c.claimed);
    UITaskWindow* w = OpenTasks();
    ASSERT_NE(w, nullptr);
    TaskItemCell* cell = w->CellOf(c.task);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(TextAt(cell, "TitlePanel/Progress"), c.progress);
  }
}

TEST_F(TaskWindowTest, TheLastTaskOfAChainStaysListedAsClaimed) {
  // Ten logins meet the target of the chain's third and last task, and the first two are already
  // claimed, so 201003 is ready at the top.
  Saved(R"({"LoginGame":10,"PassBy":3})", "[201001,201002]");
  UITaskWindow* w = OpenTasks();
  ASSERT_NE(w, nullptr);
  ASSERT_EQ(ListedIds(w).front(), 201003);
  const int keys = ResManager::Instance()->Key();
  Tap(Centre(w->CellOf(201003)->receiveBtn()));
  // This task pays two keys, not gold.
  EXPECT_EQ(ResManager::Instance()->Key(), keys + 2);

  ASSERT_FALSE(w->taskList().empty());
  const TaskData& last = w->taskList().back();
  EXPECT_EQ(last.configItem->Id(), 201003);
  EXPECT_EQ(last.state(), State::Received);
  EXPECT_EQ(w->taskList().size(), 9u) << "one row for each of the nine chains, finished or not";
  // The three states side by side, the claimed row at the bottom.
  TaskItemCell* claimed = nullptr;
  // Index 8 is the last of the nine rows. The cell may not exist until the list has moved there,
  // so the scroll is asked for again before each frame, 12 times at most.
  for (int i = 0; i < 12 && !claimed; ++i) {
    w->tableView->ScrollToIndex(8);
    Frames(1);
    claimed = w->CellOf(201003);
  }
  ASSERT_NE(claimed, nullptr);
  EXPECT_EQ(claimed->state(), State::Received);
  EXPECT_FALSE(claimed->receiveBtn()->interactable());
  EXPECT_EQ(TextAt(claimed, "ReceiveBtn/Text"), "Claimed");
  EXPECT_EQ(TextAt(claimed, "TitlePanel/Progress"), "(10/10)");
  EXPECT_FALSE(Badge()->activeSelf()) << "a claimed row is nothing to claim";
}

TEST_F(TaskWindowTest, TheListKeepsItsPlaceWhenARowIsClaimed) {
  // Each of the four counters makes one task ready, so the badge must read 3 after one claim.
  Saved(R"({"PassBy":20,"Level":5,"CarAmount":2,"OpenLuxuryTreasure":1})");
  UITaskWindow* w = OpenTasks();
  ASSERT_NE(w, nullptr);
  engine::ui::ScrollRect* scroll = w->tableView->GetComponent<engine::ui::ScrollRect>();
  ASSERT_NE(scroll, nullptr);
  // A finger pulls the list up, starting on a claim button.
  const engine::Vector2 from = Centre(w->CellOf(205001)->receiveBtn());
  Drag(from, from + engine::Vector2(0, 420), 40);
  Frames(90);  // until the glide stops
  const float top = scroll->content->anchoredPosition().y;
  // These limits are preconditions for the tap below: above 300 the list has really moved, and
  // below 798 the row to be tapped is in view.
  ASSERT_GT(top, 300.0f);
  ASSERT_LT(top, 798.0f) << "row 3 wholly in view";
  EXPECT_FALSE(TaskManager::Instance()->HasCompleted(205001)) << "a drag is not a tap";
  // Rows 0..3 are ready (in table order): 205001, 207001, 208001, 209001.
  EXPECT_EQ(ListedIds(w)[3], 209001);
  TaskItemCell* cell = w->CellOf(209001);
  ASSERT_NE(cell, nullptr);
  Tap(Centre(cell->receiveBtn()));
  const std::vector<int> after = ListedIds(w);
  EXPECT_EQ(std::count(after.begin(), after.end(), 209001), 0) << "claimed";
  // The claim changes the rows, but the content must keep its offset and not jump back to the top.
  EXPECT_FLOAT_EQ(scroll->content->anchoredPosition().y, top);
  EXPECT_EQ(main->taskTipTxt->text(), "3");
}

TEST_F(TaskWindowTest, ArabicRowsAreMirrored) {
  struct Case {
    LocaleCode locale;
    bool rtl;
  };
  // The icon is left of the button in English and right of it in Arabic, so button < icon equals
  // rtl in both cases. The tap at the end shows that the mirrored button takes presses where it is
  // drawn.
  for (const Case c : {Case{LocaleCode::en_US, false}, Case{LocaleCode::ar_SA, true}}) {
    SCOPED_TRACE(c.rtl ? "ar" : "en");
    Restart();
    InLocale(c.locale);
    Saved(R"({"PassBy":20})");
    UITaskWindow* w = OpenTasks();
    ASSERT_NE(w, nullptr);
    TaskItemCell* cell = w->CellOf(205001);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->Rtl->activeSelf(), c.rtl);
    EXPECT_EQ(cell->Ltr->activeSelf(), !c.rtl);
    const float button = Centre(cell->receiveBtn()).x;
    const float icon = Centre(cell->layout()->transform()->Find("Icon")).x;
    EXPECT_EQ(button < icon, c.rtl) << "the claim button sits at the row's far end";
    EXPECT_EQ(TextAt(cell, "ReceiveBtn/Text"), Loc(Language::RECEIVABLE));
    EXPECT_EQ(TextAt(cell, "TitlePanel/Title"), Localization::Instance()->GetString(1003205));
    Tap(Centre(cell->receiveBtn()));
    EXPECT_TRUE(TaskManager::Instance()->HasCompleted(205001));
  }
}

}  // namespace
