/*
 * Runs the tip line, the waiting spinner and the message box as the game does, through their
 * singletons and the window manager, on the real assets. Nothing moves between calls to Frames, so
 * each test shows an overlay, steps the clock by a known amount and then reads its state. Message
 * boxes go through PushBox onto the manager's top stack and are answered by taps at layout points.
 * The golden tests compare a rendered picture with a stored one and also count draw calls, so a
 * change in how the sprites batch shows up as well.
 */
#include <gtest/gtest.h>

#include "engine/tween/TweenSystem.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIMessageBox.h"
#include "game/ui/UITip.h"
#include "game/ui/UIWaiting.h"
#include "tests/gameui/GameUiFixture.h"

using namespace engine;

namespace {

class OverlayTest : public gameui_test::GameUiTest {
 protected:
  // Adding 0.5 before the cast rounds to the nearest frame at 60 a second: 1.5 s gives 90.5, cut
  // to 90. Without it a product just under a whole number would lose a frame.
  void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

  // Type and text are set after the push, so callers run a frame before they look at the box or
  // tap it.
  UIMessageBox* PushBox(UIMessageBox::Type type, const std::string& content) {
    GameObject* go = UIManager::Instance()->PushWindow("UI/UIMessageBox", true, false);
    auto* box = go->GetComponent<UIMessageBox>();
    box->setCurType(type);
    box->setContent(content);
    return box;
  }
};

TEST_F(OverlayTest, ATipStaysTwoSecondsAfterItsLastShow) {
  UITip* tip = UITip::Instance();
  ASSERT_NE(tip->tipObject(), nullptr);
  EXPECT_EQ(tip->tipObject()->transform()->parent()->gameObject()->name(), "UITipCanvas");
  EXPECT_FALSE(tip->tipObject()->activeSelf());

  tip->Show("Not enough oil");
  EXPECT_TRUE(tip->tipObject()->activeSelf());
  EXPECT_EQ(tip->tipText()->text(), "Not enough oil");
  Seconds(1.5f);
  // Shown again at 1.5 s, the tip has to last until 3.5 s. A close left over from the first show
  // would hide it at 2.0 s; the checks at 3.4 s and 3.6 s stand on either side of the new end.
  tip->Show("Not enough gold");
  Seconds(1.9f);  // 3.4 s after the first
  EXPECT_TRUE(tip->tipObject()->activeSelf());
  EXPECT_EQ(tip->tipText()->text(), "Not enough gold");
  Seconds(0.2f);
  EXPECT_FALSE(tip->tipObject()->activeSelf());

  tip->Show("Again");
  tip->Close();
  EXPECT_FALSE(tip->tipObject()->activeSelf());
  // Closing by hand also has to cancel the timed close, which could otherwise cut a later tip
  // short.
  EXPECT_FALSE(tip->IsInvoking("Close"));
}

TEST_F(OverlayTest, TheSpinnerTurnsOnlyWhileShown) {
  UIWaiting* waiting = UIWaiting::Instance();
  ASSERT_NE(waiting->circle(), nullptr);
  EXPECT_FALSE(waiting->spinner()->activeSelf());
  Seconds(1.0f);
  EXPECT_NEAR(waiting->circle()->localEulerAngles().z, 0.0f, 0.01f);

  waiting->Show();
  EXPECT_TRUE(waiting->spinner()->activeSelf());
  // The last sibling is drawn over the others under the same parent.
  EXPECT_EQ(waiting->spinner()->transform()->GetSiblingIndex(),
            waiting->spinner()->transform()->parent()->childCount() - 1);
  Seconds(0.5f);
  // DeltaAngle gives the signed shortest turn, so 270 degrees reads as -90 and abs accepts either
  // direction. A quarter turn in 0.5 s is 3 degrees a frame, which makes the tolerance one frame.
  const float quarter = Mathf::DeltaAngle(0.0f, waiting->circle()->localEulerAngles().z);
  EXPECT_NEAR(std::abs(quarter), 90.0f, 3.0f);
  Seconds(2.0f);  // a whole turn later it is back at the same angle and still turning
  EXPECT_NEAR(Mathf::DeltaAngle(quarter, waiting->circle()->localEulerAngles().z), 0.0f, 3.0f);

  waiting->Close();
  const float stopped = waiting->circle()->localEulerAngles().z;
  Seconds(0.5f);
  EXPECT_FALSE(waiting->spinner()->activeSelf());
  EXPECT_NEAR(waiting->circle()->localEulerAngles().z, stopped, 0.01f);
}

TEST_F(OverlayTest, AnOkBoxShowsOneCentredButtonThatClosesIt) {
  UIMessageBox* box = PushBox(UIMessageBox::Type::OK, "Saved.");
  std::vector<bool> answers;
  // A list rather than a flag, so that a second answer from the same tap would fail the comparison
  // too.
  box->onClick.Add([&](bool ok) { answers.push_back(ok); });
  Frames(1);
  EXPECT_FALSE(box->cancelBtn->gameObject()->activeSelf());
  auto* okRt = box->okBtn->GetComponent<ui::RectTransform>();
  EXPECT_EQ(okRt->anchoredPosition(), Vector2(0, -210));

  Tap({0, -210});  // the centre of the screen's button
  EXPECT_EQ(answers, std::vector<bool>{true});
  Frames(1);
  EXPECT_EQ(GameObject::Find("UIMessageBox(Clone)"), nullptr);
  EXPECT_TRUE(UIManager::Instance()->topWindows().empty());
}

TEST_F(OverlayTest, AYesNoBoxAnswersWithEitherButton) {
  struct Case {
    Vector2 tap;
    bool answer;
  };
  // The left button answers false and the right one true. Each case pushes its own box, and the
  // empty stack at the end shows that the next one starts alone.
  for (const Case& c : {Case{{-200, -210}, false}, Case{{200, -210}, true}}) {
    UIMessageBox* box = PushBox(UIMessageBox::Type::YesNo, "Unlock this car?");
    std::vector<bool> answers;
    box->onClick.Add([&](bool ok) { answers.push_back(ok); });
    Frames(1);
    EXPECT_TRUE(box->cancelBtn->gameObject()->activeSelf());
    Tap(c.tap);
    EXPECT_EQ(answers, std::vector<bool>{c.answer});
    Frames(1);
    EXPECT_TRUE(UIManager::Instance()->topWindows().empty());
  }
}

TEST_F(OverlayTest, TheBoxBlocksTapsToTheWindowsBelow) {
  GameObject* below = UIManager::Instance()->masterCanvas();
  auto* button = MakeImage("Under", below, {0, 500}, {600, 300})->gameObject()->AddComponent<ui::Button>();
  int clicks = 0;
  button->onClick.Add([&] { ++clicks; });
  PushBox(UIMessageBox::Type::OK, "Modal");
  Frames(1);
  Tap({0, 500});  // outside the panel, on the box's dimmed backdrop
  EXPECT_EQ(clicks, 0);
  // The box is still on the stack, so a tap on the backdrop does not dismiss it either.
  EXPECT_EQ(UIManager::Instance()->topWindows().size(), 1u);
}

TEST_F(OverlayTest, GoldenMessageBoxes) {
  UseEnglish();
  MakeBackground({0.55f, 0.82f, 0.49f, 1});  // the spring ground under the windows
  PushBox(UIMessageBox::Type::OK, "Your progress has been saved.");
  Frames(1);
  ExpectMatchesGolden(Render(), CROSSWAY_TEST_DATA, "message_box_ok");
  UIManager::Instance()->PopWindow(true);
  // Lets the popped box go before the next picture is taken.
  Frames(1);

  PushBox(UIMessageBox::Type::YesNo, "Unlock this car for 500 chips?");
  Frames(1);
  ExpectMatchesGolden(Render(), CROSSWAY_TEST_DATA, "message_box_yes_no");
  // Backdrop, panel, two button sprites and the glyph page: the wide backdrop and panel each draw
  // with their texture alone, and so does each button, which is wide too.
  EXPECT_EQ(world->system<ui::UISystem>().drawCalls(), 7);
}

TEST_F(OverlayTest, GoldenTipLine) {
  MakeBackground({0.55f, 0.82f, 0.49f, 1});
  UITip::Instance()->Show("Not enough oil! Oil refills by 1 every minute.");
  Frames(1);
  ui_test::Pixels px = Render();
  ExpectMatchesGolden(px, CROSSWAY_TEST_DATA, "tip_line");
  EXPECT_EQ(world->system<ui::UISystem>().drawCalls(), 2) << "the wide panel alone, then its text";
}

}  // namespace
