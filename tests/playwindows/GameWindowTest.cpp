/*
 * Drives the in-run game window through the main window that hosts it and reads the outcome from
 * its texts, fill, buttons and the top window stack. The usual path is to prepare stored values,
 * templates and callbacks, push the main window, then send an event or a tap and step frames.
 * Preparation has to come before the push, because the window reads its scores, level and
 * available buttons while it is being created. The top stack also holds windows opened over the
 * game, so both stack helpers look there and not at the ordinary stack where the game window
 * lives.
 */
#include <gtest/gtest.h>

#include "engine/scene/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"
#include "game/localization/Language.h"
#include "game/scoring/ScoreManager.h"
#include "game/services/AdManager.h"
#include "game/ui/play/PropButtonGuide.h"
#include "tests/playwindows/PlayFixture.h"

namespace {

/// Stands in for the guide window: keeps what it was asked to show.
class GuideProbe : public engine::Script<GuideProbe> {
 public:
  // Holds the latest request only; a second call overwrites it, which is why the count beside it
  // is checked first.
  PropButtonGuide setup;
  int calls = 0;
  void SetUpGuide(PropButtonGuide g) {
    setup = std::move(g);
    ++calls;
  }
  // The handler is bound to a string, so the sender can reach it by name without knowing this
  // type.
  static void DeclareHandlers(engine::Handlers<GuideProbe>& h) { h.Add("SetUpGuide", &GuideProbe::SetUpGuide); }
};
CROSSWAY_REGISTER_COMPONENT(GuideProbe);

class GameWindowTest : public play_test::PlayTest {
 protected:
  // The back of the stack is the window on top. Names carry the "(Clone)" suffix of an
  // instantiated template.
  static std::string TopStackName() {
    const auto& top = UIManager::Instance()->topWindows();
    return top.empty() ? "none" : top.back()->gameObject()->name();
  }
  // Adds 0 or 1 per entry; an empty reference counts as 0 because the null check comes first.
  static int TopStackCount(const std::string& name) {
    int n = 0;
    for (const auto& w : UIManager::Instance()->topWindows()) n += w && w->gameObject()->name() == name;
    return n;
  }
};

TEST_F(GameWindowTest, ShowsTheStoredScoresAndTheShownLevelAtCreation) {
  UseEnglish();
  // Saved before the push, since the texts are expected to be right without any timer having run.
  PlayerPrefsManager::SaveEncryptedInt(ScoreManager::BEST_SCORE, 4321);
  PlayerPrefsManager::SaveEncryptedInt(ScoreManager::CURRENT_SCORE, 77);
  AtLevel(6);
  ASSERT_NE(PushMain(), nullptr);
  UIGameWindow* game = Game();
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->maxScoreTxt->text(), "Best: 4321");
  EXPECT_EQ(game->progressTxt->text(), "Score: 77");
  // Levels are stored from zero and shown from one, so the stored 6 reads "7".
  EXPECT_EQ(game->levelTxt->text(), "7");
  EXPECT_FLOAT_EQ(game->progressGraphic->fillAmount(), 0.0f);
  EXPECT_FLOAT_EQ(game->targetProgressRate, 0.0f);
}

TEST_F(GameWindowTest, TheTimerRewritesTheScoresAfterASecondAndTheFillFollowsItsTarget) {
  UseEnglish();
  ASSERT_NE(PushMain(), nullptr);
  UIGameWindow* game = Game();
  ScoreManager* score = ScoreManager::Instance();
  score->CurrentScore = 250;
  score->CurrentBestScore = 900;
  // 0.9 s is 54 frames, still short of the 60 that make a second; the 9 frames of the next step
  // carry the total past it.
  Seconds(0.9f);
  EXPECT_EQ(game->progressTxt->text(), "Score: 0");  // not yet
  Seconds(0.15f);
  EXPECT_EQ(game->progressTxt->text(), "Score: 250");
  EXPECT_EQ(game->maxScoreTxt->text(), "Best: 900");
  score->CurrentScore = 260;
  // Six frames are enough here, so after the first second the texts are rewritten far more often
  // than once a second.
  Seconds(0.1f);
  EXPECT_EQ(game->progressTxt->text(), "Score: 260");

  // The fill eases towards the target: part of the way after a frame, nearly there after a second.
  game->targetProgressRate = 0.5f;
  // With the repeating update cancelled, the target of 0.5 set by hand stays in place while the
  // fill follows it.
  game->CancelInvoke("UpdateProgress");
  Frames(1);
  const float first = game->progressGraphic->fillAmount();
  // One frame covers 5/60 of the distance: 0.5 * 5 / 60 is about 0.042. After 60 more such steps
  // roughly 0.0025 of the way is left, inside the tolerance below.
  EXPECT_NEAR(first, 0.5f * 5.0f / 60.0f, 1e-3f);
  Seconds(1.0f);
  EXPECT_NEAR(game->progressGraphic->fillAmount(), 0.5f, 0.005f);
}

TEST_F(GameWindowTest, ButtonsOfWindowsNotThereAreHiddenAndTheOthersOpenThemWithTheMouse) {
  int leaderboards = 0;
  {
    ASSERT_NE(PushMain(), nullptr);
    UIGameWindow* game = Game();
    EXPECT_FALSE(game->propBtn->gameObject()->activeSelf());
    EXPECT_TRUE(game->achievementBtn->gameObject()->activeSelf()) << "the record window is there";
    // The fixture leaves showLeaderboard null, and without that callback there is nothing for the
    // rank button to open.
    EXPECT_FALSE(game->rankBtn->gameObject()->activeSelf());
  }
  // The old world is destroyed before the new one is built; assigning alone would construct the
  // second while the first still lived.
  world.reset();
  world = std::make_unique<engine::World>();
  WithStandIns({"UI/UIProp", "UI/UIRecord"});
  // Set before the push so that the rank button is offered. It refers to a local counter, and the
  // fixture clears the callback when the test ends.
  UIGameWindow::showLeaderboard = [&] { ++leaderboards; };
  ASSERT_NE(PushMain(), nullptr);
  UIGameWindow* game = Game();
  ASSERT_TRUE(game->propBtn->gameObject()->activeSelf());
  ASSERT_TRUE(game->achievementBtn->gameObject()->activeSelf());
  ASSERT_TRUE(game->rankBtn->gameObject()->activeSelf());

  // Points are measured from the screen centre of a 1080 by 1920 layout: this one comes to x =
  // -430, y = -600.
  Tap(FromBottom(-540.0f + 110.0f, 360.0f));  // the prop button, lower left
  EXPECT_EQ(TopStackName(), "UIProp(Clone)");
  UIManager::Instance()->PopWindow(true);
  Frames(1);
  Tap({540.0f - 100.0f, 380.0f});  // record, right edge
  EXPECT_EQ(TopStackName(), "UIRecord(Clone)");
  UIManager::Instance()->PopWindow(true);
  Frames(1);
  Tap({540.0f - 100.0f, 210.0f});
  EXPECT_EQ(leaderboards, 1);
}

TEST_F(GameWindowTest, TheRunStartSlidesTheSideButtonsOffAndShowsTheBanner) {
  WithStandIns({"UI/UIRecord"});
  // An empty function is enough: the button depends on a callback being set, not on what it does.
  UIGameWindow::showLeaderboard = [] {};
  ASSERT_NE(PushMain(), nullptr);
  UIGameWindow* game = Game();
  auto* record = game->achievementBtn->GetComponent<engine::ui::RectTransform>();
  auto* rank = game->rankBtn->GetComponent<engine::ui::RectTransform>();
  const engine::Vector2 r0 = record->anchoredPosition(), k0 = rank->anchoredPosition();
  StartRun();
  // 66 frames outlast the slide, so the positions can be compared closely with the resting place
  // plus 300.
  Seconds(1.1f);
  EXPECT_NEAR(record->anchoredPosition().x, r0.x + 300.0f, 0.01f);
  EXPECT_NEAR(rank->anchoredPosition().x, k0.x + 300.0f, 0.01f);
  EXPECT_FLOAT_EQ(record->anchoredPosition().y, r0.y);
  EXPECT_TRUE(AdManager::Peek() != nullptr);
}

TEST_F(GameWindowTest, ThePropWindowOpensByItselfFromShownLevelSixUnlessSwitchedOff) {
  const struct {
    int level;  // stored, zero-based
    bool switchedOff;
    bool opens;
  } cases[] = {{4, false, false}, {5, false, true}, {20, false, true}, {5, true, false}};
  for (const auto& c : cases) {
    world.reset();
    world = std::make_unique<engine::World>();
    // Called for one case only: it fills the overlay folder with links, and making a link that
    // already exists throws.
    if (c.level == 4) WithStandIns({"UI/UIProp"});
    AtLevel(c.level);
    // True keeps the window from opening by itself. The flag is static and outlives the world, so
    // every case sets it.
    UIGameWindow::AUTO_APPEAR_PROP_PANEL = c.switchedOff;
    ASSERT_NE(PushMain(), nullptr);
    StartRun();
    Frames(1);
    // Counting by name also catches the window being opened twice.
    EXPECT_EQ(TopStackCount("UIProp(Clone)"), c.opens ? 1 : 0) << "shown level " << c.level + 1;
  }
}

TEST_F(GameWindowTest, ThirdFailureHintPointsAtThePropButton) {
  UseEnglish();
  WithStandIns({"UI/UIGuide", "UI/UIProp"}, "{\"type\": \"GuideProbe\"}");
  ASSERT_NE(PushMain(), nullptr);
  UIGameWindow* game = Game();
  Korvane::Singleton<EventEmitter>::Instance()->Emit(GMessage::GAME_FAIL_THREE_TIMES);
  Frames(1);
  ASSERT_EQ(TopStackName(), "UIGuide(Clone)");
  auto* probe = UIManager::Instance()->topWindows().back()->GetComponent<GuideProbe>();
  ASSERT_EQ(probe->calls, 1);
  const engine::Vector3 p = game->propBtn->transform()->localPosition();
  // The finger is placed relative to the button's local position, 50 to the right and 5 up, so
  // moving the button in the layout moves the hint too.
  EXPECT_FLOAT_EQ(probe->setup.fingerPosition.x, p.x + 50.0f);
  EXPECT_FLOAT_EQ(probe->setup.fingerPosition.y, p.y + 5.0f);
  EXPECT_FALSE(probe->setup.useMask);
  EXPECT_TRUE(probe->setup.pulseArea);
  EXPECT_EQ(probe->setup.sprite, UIGameWindow::GUIDE_SPRITE);
  EXPECT_EQ(probe->setup.text, Localization::Instance()->GetString(Language::GUIDE_IN_MAIN_PROP_BUTTON));
  ASSERT_TRUE(probe->setup.onFingerTap);
  // Runs the callback as a tap on the hint would; it has to open the prop window on its own.
  probe->setup.onFingerTap();
  Frames(1);
  EXPECT_EQ(TopStackName(), "UIProp(Clone)");
}

TEST_F(GameWindowTest, WithoutAGuideWindowTheHintIsOneLogLine) {
  ASSERT_NE(PushMain(), nullptr);
  // Capturing starts after the window is up, so lines logged during start-up cannot satisfy the
  // check.
  engine::LogCapture log;
  Korvane::Singleton<EventEmitter>::Instance()->Emit(GMessage::GAME_FAIL_THREE_TIMES);
  Frames(1);
  EXPECT_TRUE(UIManager::Instance()->topWindows().size() == 1u);
  EXPECT_TRUE(log.ContainsSubstring(engine::LogLevel::Info, "UIGuide"));
}

}  // namespace
