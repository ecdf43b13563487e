// The keys of a desktop on the title and in a run, as the game controller drives them on the
// shipped windows: Escape, P, M, and the play button on its own tab.

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/scene/Time.h"
#include "game/audio/Config.h"
#include "game/core/flow/GameManager.h"
#include "game/ui/UIMessageBox.h"
#include "game/ui/UITip.h"
#include "game/ui/desktop/KeyCommands.h"
#include "game/ui/desktop/UIPauseWindow.h"
#include "tests/playwindows/PlayFixture.h"

namespace {

using engine::KeyCode;
using Tab = UIMainWindow::TabType;

// Tests call StartScene first, as gm and keys are null before it. The fail times and the time
// scale are static, so they outlive a test's world and are reset here to keep tests independent.
class DesktopKeysTest : public play_test::PlayTest {
 protected:
  DesktopKeysTest() { GameManager::LevelFailTimes().clear(); }
  ~DesktopKeysTest() override {
    GameManager::LevelFailTimes().clear();
    // A test that stops while the game is paused would otherwise leave the scale at 0 and freeze
    // time for the next one.
    engine::Time::setTimeScale(1.0f);
  }
  void StartScene() {
    // The builder reports success without building anything, so the scene holds just what the test
    // itself creates.
    world->SetSceneBuilder([](engine::World&, const std::string&) { return true; });
    gm = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
    keys = &world->system<KeyCommands>();
    Frames(2);
  }
  // Press and release each get a frame of their own, so the key is seen going down and then up,
  // and a second Press of the same key counts as a new one.
  void Press(KeyCode key) {
    engine::Input::QueueKey(key, true);
    Frames(1);
    engine::Input::QueueKey(key, false);
    Frames(1);
  }
  // The last entry is the window in front, while Main() reads the first. When both give the same
  // window, nothing lies over the main window.
  static UIWindow* Top() {
    const auto& top = UIManager::Instance()->topWindows();
    return top.empty() ? nullptr : top.back().get();
  }
  static UIMainWindow* Main() {
    const auto& top = UIManager::Instance()->topWindows();
    return top.empty() ? nullptr : top.front()->GetComponent<UIMainWindow>();
  }
  static engine::Vector2 PlayButton() { return FromBottom(0.0f, 112.0f); }
  // Gives an empty string while the tip is hidden, so text left from an earlier tip is not taken
  // for a new one.
  static std::string TipText() {
    UITip* tip = UITip::Instance();
    return tip->tipObject()->activeSelf() && tip->tipText() ? tip->tipText()->text() : std::string();
  }

  GameManager* gm = nullptr;
  KeyCommands* keys = nullptr;
};

TEST_F(DesktopKeysTest, EscapeOnTheTitleAsksBeforeQuittingAndEscapeAgainSaysNo) {
  StartScene();
  Press(KeyCode::Escape);
  auto* box = dynamic_cast<UIMessageBox*>(Top());
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->Content(), "Quit the game?");
  EXPECT_FALSE(keys->quitRequested());

  Press(KeyCode::Escape);  // back answers no
  EXPECT_EQ(Top(), Main());
  EXPECT_FALSE(keys->quitRequested());

  Press(KeyCode::Escape);
  // Fetched again because the first box was closed; the old pointer must not be used any more.
  box = dynamic_cast<UIMessageBox*>(Top());
  ASSERT_NE(box, nullptr);
  box->OnOKButtonClicked();
  Frames(1);
  EXPECT_TRUE(keys->quitRequested());
}

TEST_F(DesktopKeysTest, EscapeClosesAnOpenTabBeforeAskingAnything) {
  WithStandIns({"UI/UISetting"});
  StartScene();
  Main()->ToggleTab(Tab::SETTING);
  Frames(1);
  Press(KeyCode::Escape);
  EXPECT_EQ(Main()->currentType, Tab::GAME);
  EXPECT_EQ(Top(), Main());
  EXPECT_EQ(TopOrdinary()->gameObject()->name(), "UIGame(Clone)");
}

TEST_F(DesktopKeysTest, ThePlayButtonOnItsOwnTabStartsTheRun) {
  StartScene();
  ASSERT_EQ(Main()->currentType, Tab::GAME);
  // Kept from before the tap, so that the comparison at the end can tell the same window from a
  // new copy of it.
  UIWindow* game = TopOrdinary();
  Tap(PlayButton());
  EXPECT_TRUE(gm->IsPlayingGame());
  EXPECT_EQ(TopOrdinary(), game);  // the tab was not made anew
}

TEST_F(DesktopKeysTest, PAndEscapePauseTheRunAndGameTimeStandsUntilResumed) {
  StartScene();
  Press(KeyCode::P);
  EXPECT_EQ(dynamic_cast<UIPauseWindow*>(Top()), nullptr);  // nothing to pause on the title
  gm->StartGame();
  Frames(1);
  ASSERT_TRUE(gm->IsPlayingGame());

  // Covers all four pairs of pausing and resuming key. Each round ends with the game running,
  // which the next one needs to begin.
  for (KeyCode pause : {KeyCode::P, KeyCode::Escape}) {
    for (KeyCode resume : {KeyCode::P, KeyCode::Escape}) {
      Press(pause);
      ASSERT_NE(dynamic_cast<UIPauseWindow*>(Top()), nullptr);
      // Read once the pause is in force; the 30 frames after it still run, but add nothing to game
      // time.
      const float before = engine::Time::time();
      Frames(30);
      EXPECT_FLOAT_EQ(engine::Time::time(), before);
      EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
      Press(resume);
      EXPECT_EQ(Top(), Main());
      EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
      Frames(1);
      EXPECT_GT(engine::Time::time(), before);
    }
  }
  // The resume button does the same.
  Press(KeyCode::P);
  auto* pause = dynamic_cast<UIPauseWindow*>(Top());
  ASSERT_NE(pause, nullptr);
  ASSERT_NE(pause->resumeBtn.get(), nullptr);
  pause->resumeBtn->Press();
  Frames(1);
  EXPECT_EQ(Top(), Main());
  EXPECT_FALSE(keys->quitRequested());
}

TEST_F(DesktopKeysTest, PauseKeepsASlowedPaceForTheResume) {
  StartScene();
  gm->StartGame();
  Frames(1);
  // Any value other than 0 and 1 would do: it shows that resuming brings back the scale in force
  // before the pause and not a fixed 1.
  engine::Time::setTimeScale(0.25f);  // a tutorial's freeze or a slow motion
  Press(KeyCode::P);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.0f);
  Press(KeyCode::P);
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 0.25f);
}

TEST_F(DesktopKeysTest, MSwitchesSoundAndMusicTogetherAndSaysSo) {
  StartScene();
  auto* config = Korvane::Config::Instance();
  config->SetCanPlaySound(true);
  config->SetCanPlayBackgroundMusic(false);  // half on counts as on: M silences both
  Press(KeyCode::M);
  EXPECT_FALSE(config->CanPlaySound());
  EXPECT_FALSE(config->CanPlayBackgroundMusic());
  EXPECT_EQ(TipText(), "Sound off");
  // The second press turns both on, although music was off at the start, so the half-on setting is
  // not brought back.
  Press(KeyCode::M);
  EXPECT_TRUE(config->CanPlaySound());
  EXPECT_TRUE(config->CanPlayBackgroundMusic());
  EXPECT_EQ(TipText(), "Sound on");
}

}  // namespace
