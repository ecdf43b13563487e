/*
 * Checks the main window's resource panel and oil label against changes in the wallet. The panel's
 * labels must follow gains and spending at once, and its add buttons must report which resource
 * they stand for. The oil label counts down to the next recovery tick while oil is below the
 * threshold, and hides when it is not. The tests share the ResManager singleton; the label tests
 * call OnTick first, then lower the oil and restart the label, so that the expected text is exact
 * to the second.
 */
#include <gtest/gtest.h>

#include "engine/assets/Assets.h"
#include "game/core/AppConst.h"
#include "game/economy/ResManager.h"
#include "game/ui/play/UIOilCoolDown.h"
#include "game/ui/play/UIResourcePanel.h"
#include "tests/playwindows/PlayFixture.h"

namespace {

class WidgetsTest : public play_test::PlayTest {
 protected:
  // Goes through SpendOil and EarnOil like real play. From 5 to 3 it spends 2; an equal amount
  // changes nothing.
  void SetOil(int oil) {
    ResManager* res = ResManager::Instance();
    const int now = res->Oil();
    if (now > oil) res->SpendOil(now - oil);
    if (now < oil) res->EarnOil(oil - now);
  }
  /// Switched off and on: its timer starts again from this frame.
  void RestartLabel(UIOilCoolDown* label) {
    label->gameObject()->SetActive(false);
    label->gameObject()->SetActive(true);
    // One frame lets the label write its text before a test reads it.
    Frames(1);
  }
};

TEST_F(WidgetsTest, ResourcePanelFollowsTheWalletAndReportsItsButtons) {
  UIMainWindow* main = PushMain();
  ASSERT_NE(main, nullptr);
  UIResourcePanel* panel = main->resourcePanel.get();
  ResManager* res = ResManager::Instance();
  EXPECT_EQ(panel->goldTxt->text(), std::to_string(res->Gold()));
  EXPECT_EQ(panel->chipTxt->text(), std::to_string(res->Chip()));
  EXPECT_EQ(panel->oilTxt->text(), std::to_string(res->Oil()));

  res->EarnGold(1234567);  // clamps to the cap
  res->EarnChip(5);
  res->SpendOil(2);
  EXPECT_EQ(panel->goldTxt->text(), "999999");
  EXPECT_EQ(panel->chipTxt->text(), std::to_string(res->Chip()));
  EXPECT_EQ(panel->oilTxt->text(), std::to_string(res->Oil()));
  // Joined into one string, so a single comparison shows that a key gain changes none of the three
  // labels.
  const std::string before = panel->goldTxt->text() + panel->chipTxt->text() + panel->oilTxt->text();
  res->EarnKey(3);  // keys are not shown
  EXPECT_EQ(panel->goldTxt->text() + panel->chipTxt->text() + panel->oilTxt->text(), before);

  std::vector<ResourceType> clicks;
  panel->onItemClick.Add([&](ResourceType t) { clicks.push_back(t); });
  panel->SetAddButtonsVisible(true);
  panel->goldAddBtn->Press();
  panel->chipAddBtn->Press();
  panel->oilAddBtn->Press();
  EXPECT_EQ(clicks, (std::vector<ResourceType>{ResourceType::GOLD, ResourceType::CHIP, ResourceType::OIL}));
}

TEST_F(WidgetsTest, OilLabelCountsDownBelowTheThresholdAndHidesAtIt) {
  SetOil(AppConst::AUTO_RECOVERY_THRESHOLD);
  UIMainWindow* main = PushMain();
  ASSERT_NE(main, nullptr);
  UIOilCoolDown* label = main->GetComponentsInChildren<UIOilCoolDown>(true).front();
  Seconds(1.0f);
  EXPECT_FALSE(label->shown());

  // The tank drops below the threshold just after a recovery tick, and the label's timer starts
  // with it: the label writes at once, then every second.
  ResManager::Instance()->OnTick();
  ResManager::Instance()->SpendOil(1);
  RestartLabel(label);
  EXPECT_TRUE(label->shown());
  EXPECT_EQ(label->text->text(), "01:00");
  Seconds(1.0f);
  EXPECT_EQ(label->text->text(), "00:59");
  Seconds(3.0f);
  EXPECT_EQ(label->text->text(), "00:56");

  SetOil(AppConst::AUTO_RECOVERY_THRESHOLD);
  Seconds(1.0f);
  EXPECT_FALSE(label->shown());
}

TEST_F(WidgetsTest, OilLabelWritesWholeMinutesAndStopsWhileDisabled) {
  // Restores the unit time in its destructor, so an ASSERT that leaves the test early cannot pass
  // 605 on to later tests. 605 seconds is 10 * 60 + 5, hence "10:05" below.
  struct UnitTime {  // a longer unit shows minutes too
    int saved = AppConst::RECOVERY_OIL_UNIT_TIME;
    UnitTime() { AppConst::RECOVERY_OIL_UNIT_TIME = 605; }
    ~UnitTime() { AppConst::RECOVERY_OIL_UNIT_TIME = saved; }
  } unit;
  SetOil(AppConst::AUTO_RECOVERY_THRESHOLD);
  UIMainWindow* main = PushMain();
  ASSERT_NE(main, nullptr);
  UIOilCoolDown* label = main->GetComponentsInChildren<UIOilCoolDown>(true).front();
  ResManager::Instance()->OnTick();
  SetOil(3);
  RestartLabel(label);
  EXPECT_EQ(label->text->text(), "10:05");
  Seconds(6.0f);
  EXPECT_EQ(label->text->text(), "09:59");

  label->gameObject()->SetActive(false);
  Seconds(3.0f);
  EXPECT_EQ(label->text->text(), "09:59");
  // The text froze while the label was off, but recovery time went on: 599 - 3 = 596 seconds,
  // which is 09:56. The label must take the remaining time afresh and not resume its own count.
  label->gameObject()->SetActive(true);
  Frames(1);
  EXPECT_EQ(label->text->text(), "09:56");
}

}  // namespace
