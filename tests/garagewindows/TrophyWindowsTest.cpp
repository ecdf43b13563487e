/*
 * Checks the two windows reached from the garage: the trophy rewards and the selected car's
 * achievements. Progress is fed into AchievementManager before the garage opens, the window is
 * opened with the garage's own button, and its rows are then read through child paths. A claim is
 * followed from the button to the wallet, the order of the rewards and the garage's pulsing dot.
 * Each test starts the scene itself, because one of them needs it in two languages.
 */
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "game/ui/garage/UIMirrorLayout.h"
#include "game/ui/garage/UITaskProgressWindow.h"
#include "game/ui/garage/UITrophyAwardWindow.h"
#include "tests/garagewindows/GarageFixture.h"

namespace {

using garage_test::GarageTest;

// There is no SetUp here: a test must call StartGarageScene before it uses the managers or the
// helpers below.
class TrophyWindowsTest : public GarageTest {
 protected:
  /// The default car's three achievements (play 5 levels, 100 coins, every colour), one cup each.
  static void ReachDefaultCarAchievements(int reached) {
    // The steps add up: 2 reaches both the levels and the coins. Each amount is exactly its
    // target, so one call on fresh counters completes the achievement.
    AchievementManager* a = AchievementManager::Instance();
    if (reached >= 1) a->Collect(100010, AchievementType::PlayLevel, 5);
    if (reached >= 2) a->Collect(100010, AchievementType::MagnetCoin, 100);
    if (reached >= 3) a->Collect(100010, AchievementType::AllSkinColor, 1);
  }
  template <class T>
  static T* Part(engine::GameObject* root, const char* path) {
    // The path may go through several children, as in "ReceiveBtn/Text". A path that leads nowhere
    // gives null.
    engine::Transform* t = root->transform()->Find(path);
    return t ? t->gameObject()->GetComponent<T>() : nullptr;
  }
};

TEST_F(TrophyWindowsTest, ARewardRowIsClaimedOnceAndOnlyWithItsTrophies) {
  StartGarageScene();
  ReachDefaultCarAchievements(3);  // 3 trophies: the first reward (500 gold) needs 3
  UIGarageWindow* garage = OpenGarage();
  ASSERT_NE(garage, nullptr);
  EXPECT_EQ(garage->trophyCountTxt->text(), "3/27");
  EXPECT_TRUE(garage->rewardDot->activeSelf());
  EXPECT_TRUE(garage->rewardDotPulsing());

  garage->trophyBtn->Press();
  Frames(1);
  // The window opened last is at the back of the list.
  auto* w = UIManager::Instance()->topWindows().back()->GetComponent<UITrophyAwardWindow>();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->totalTxt->text(), "3");
  ASSERT_EQ(w->rewards().front().configItem->Id(), 500001);
  // Cells follow the order of rewards(), so cell 0 shows the reward checked just above.
  engine::GameObject* first = w->table->CellAt(0);
  engine::GameObject* second = w->table->CellAt(1);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(Part<engine::ui::Text>(first, "Image/Text")->text(), "3");
  EXPECT_EQ(Part<engine::ui::Text>(first, "RewardPanel/Image/Image/Text")->text(), "500");
  auto* claim = Part<engine::ui::Button>(first, "ReceiveBtn");
  ASSERT_NE(claim, nullptr);
  EXPECT_TRUE(claim->gameObject()->activeSelf());
  EXPECT_TRUE(claim->interactable());
  EXPECT_EQ(Part<engine::ui::Text>(first, "ReceiveBtn/Text")->text(), Loc(Language::RECEIVABLE));
  EXPECT_FALSE(first->transform()->Find("UnableReceive")->gameObject()->activeSelf());
  // A reward out of reach hides the claim button and shows its other label, while a claimed one
  // keeps the button visible but disabled. The two states must not be confused.
  EXPECT_FALSE(Part<engine::ui::Button>(second, "ReceiveBtn")->gameObject()->activeSelf()) << "6 needed";
  EXPECT_TRUE(second->transform()->Find("UnableReceive")->gameObject()->activeSelf());

  // The gold is compared as a difference, so the test does not depend on the starting balance.
  const int gold = Wallet()->Gold();
  claim->Press();
  Frames(1);
  EXPECT_EQ(Wallet()->Gold(), gold + 500);
  // With nothing else claimable the claimed reward leads the rest, in table order.
  ASSERT_EQ(w->rewards().front().configItem->Id(), 500001);
  EXPECT_TRUE(w->rewards().front().isCompleted);
  // The cell is fetched again because claiming refreshes and may reorder the table, so the earlier
  // pointer need not show this reward any more.
  first = w->table->CellAt(0);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(Part<engine::ui::Button>(first, "ReceiveBtn")->gameObject()->activeSelf());
  EXPECT_FALSE(Part<engine::ui::Button>(first, "ReceiveBtn")->interactable());
  EXPECT_EQ(Part<engine::ui::Text>(first, "ReceiveBtn/Text")->text(), Loc(Language::RECEIVED));
  // A second claim of the same reward pays nothing.
  w->Claim(0);
  EXPECT_EQ(Wallet()->Gold(), gold + 500);
  EXPECT_EQ(TipText(), "get reward error");

  // Nothing left to claim: the dot ends its pulse and hides.
  EXPECT_FALSE(garage->rewardDotPulsing());
  // The pulsing flag drops at once, but the dot needs this time to finish before it is hidden.
  Seconds(2.3f);
  EXPECT_FALSE(garage->rewardDot->activeSelf());
  w->closeBtn->Press();
  Frames(1);
  EXPECT_EQ(engine::GameObject::Find("UITrophyAward(Clone)"), nullptr);
}

TEST_F(TrophyWindowsTest, TheCarAchievementWindowShowsTheSelectedCarsThreeLines) {
  for (LocaleCode locale : {LocaleCode::en_US, LocaleCode::ar_SA}) {
    SCOPED_TRACE(static_cast<int>(locale));
    StartGarageScene(locale);
    // Collecting again in the second round would add to the kept counters: the coins would reach
    // 40 + 40 = 80 and the line would read (80/100).
    if (locale == LocaleCode::en_US) {  // the counters are kept for the second round
      ReachDefaultCarAchievements(1);
      AchievementManager::Instance()->Collect(100010, AchievementType::MagnetCoin, 40);
    }
    UIGarageWindow* garage = OpenGarage();
    ASSERT_NE(garage, nullptr);
    // The sign of x tells the side: the counter sits left of its anchor in English and right of it
    // in Arabic.
    const float trophiesX = garage->trophyBtn->GetComponent<engine::ui::RectTransform>()->anchoredPosition().x;
    EXPECT_EQ(trophiesX > 0.0f, locale == LocaleCode::ar_SA) << "the counters change sides";
    garage->taskBtn->Press();
    Frames(1);
    auto* w = UIManager::Instance()->topWindows().back()->GetComponent<UITaskProgressWindow>();
    ASSERT_NE(w, nullptr);
    engine::GameObject* lines = w->layout.get();
    // The first line's text is a language entry with the target, 5, filled in.
    EXPECT_EQ(Part<engine::ui::Text>(lines, "Task1")->text(), Loc(static_cast<Language>(1002106), {5}));
    EXPECT_EQ(Part<engine::ui::Text>(lines, "Progress1")->text(), "(5/5)");
    EXPECT_EQ(Part<engine::ui::Text>(lines, "Progress2")->text(), "(40/100)");
    EXPECT_EQ(Part<engine::ui::Text>(lines, "Progress3")->text(), "(0/1)");
    // Green marks a line that has reached its target; here that is the first one, at 5 of 5.
    const engine::Color green{0.33f, 0.7f, 0.43f, 1.0f};
    EXPECT_EQ(Part<engine::ui::Text>(lines, "Progress1")->color(), green);
    EXPECT_NE(Part<engine::ui::Text>(lines, "Progress2")->color(), green);
    // The reached line's marker and cup differ from those of the lines below their targets.
    auto sprite = [&](const char* path) { return Part<engine::ui::Image>(lines, path)->sprite(); };
    EXPECT_NE(sprite("Task1Triangle"), sprite("Task2Triangle"));
    EXPECT_EQ(sprite("Task2Triangle"), sprite("Task3Triangle"));
    EXPECT_NE(sprite("TopCupImage"), sprite("MiddleCupImage"));
    EXPECT_EQ(sprite("MiddleCupImage"), sprite("BottomCupImage"));
    const bool rtl = locale == LocaleCode::ar_SA;
    EXPECT_EQ(lines->GetComponent<UIMirrorLayout>()->rightToLeft(), rtl);
    const float markerX = lines->transform()
                              ->Find("Task1Triangle")
                              ->gameObject()
                              ->GetComponent<engine::ui::RectTransform>()
                              ->anchoredPosition()
                              .x;
    EXPECT_EQ(markerX > 0.0f, rtl) << "the marker sits on the reading side";
    w->closeBtn->Press();
    Frames(1);
    EXPECT_EQ(engine::GameObject::Find("UITaskProgress(Clone)"), nullptr);
    // The garage is closed so that the next round starts its scene without the old window.
    CloseGarage();
  }
}

}  // namespace
