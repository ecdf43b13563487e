/*
 * Checks what the continue window shows after a crash and what its two buttons do to the run. A
 * test starts a level, gets the window by pushing it or by waiting for it after GameOver, taps a
 * button at its centre and lets time pass. Revive leads through a rewarded video, and only one
 * watched to its end continues the run in the same scene. Restart reloads the scene instead, so
 * its results are read from the saved preferences.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/GameObject.h"
#include "game/stage/StageManager.h"
#include "game/ui/result/UIContinueWindow.h"
#include "tests/resultwindows/ResultFixture.h"

namespace {

using result_test::ResultTest;

class ContinueWindowTest : public ResultTest {
 protected:
  UIContinueWindow* Open() { return Push<UIContinueWindow>(GameManager::UI_CONTINUE); }
  static bool IsOpen() { return engine::GameObject::Find("UIContinue(Clone)") != nullptr; }
  // The caller decides by the time given whether the video counts as watched: the close button is
  // tapped after that time, before or after VideoSeconds().
  void WatchVideo(float seconds) {
    ASSERT_TRUE(layer()->showingRewarded());
    Seconds(seconds);
    TapClose();
  }
};

TEST_F(ContinueWindowTest, ShowsTheLevelItsSuccessorTheScoreAndTheProgressAtTheCrash) {
  struct Case {
    int level;
    int floor;  // last floor reached
    const char* current;
    const char* next;
  };
  // Levels are stored from 0 and shown from 1, so level 4 reads "5" with "6" next. At MAX_LEVEL
  // both labels read 9999, as the successor does not go beyond the last number.
  for (const Case c : {Case{4, 2, "5", "6"}, Case{0, 0, "1", "2"}, Case{LevelManager::MAX_LEVEL, 5, "9999", "9999"}}) {
    SCOPED_TRACE(c.level);
    StartScene(c.level);
    ScoreManager::Instance()->CurrentScore = 1234;
    StageManager* stage = StageManager::Instance();
    stage->UpdateCurrentProgress(c.floor);
    const float progress = stage->ProgressRate();
    // Progress strictly between 0 and 1 keeps the slider and percentage checks away from the ends,
    // where a wrong value could pass by chance.
    ASSERT_GT(progress, 0.0f);
    ASSERT_LT(progress, 1.0f);

    UIContinueWindow* w = Open();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(TextOf(w->curLevelTxt.get()), c.current);
    EXPECT_EQ(TextOf(w->nextLevelTxt.get()), c.next);
    EXPECT_EQ(TextOf(w->levelTxt.get()), Loc(Language::THE_LEVEL, {c.level + 1}));
    EXPECT_EQ(TextOf(w->scoreTxt.get()), "Score 1234");
    EXPECT_FLOAT_EQ(w->progressSlider->value(), progress);
    // Rounded up: any way into the level reads at least 1 %.
    EXPECT_EQ(TextOf(w->progressTxt.get()),
              Loc(Language::LEVEL_PROGRESS, {static_cast<int>(std::ceil(progress * 100.0f))}));
    EXPECT_FALSE(TextOf(w->tipTxt.get()).empty());  // a random hint
  }
}

// The window is drawn in the frame it is pushed in, before it starts: its template's texts
// ("Level 1", "Score 0") must not show then.
TEST_F(ContinueWindowTest, TheTextsAreFilledInTheFrameTheWindowOpens) {
  StartScene(7);
  ScoreManager::Instance()->CurrentScore = 4321;
  // No frame runs between this push and the checks, so the texts must be filled in by the push
  // itself.
  engine::GameObject* go = UIManager::Instance()->PushWindow(GameManager::UI_CONTINUE, true, false);
  ASSERT_NE(go, nullptr);
  auto* w = go->GetComponent<UIContinueWindow>();
  EXPECT_EQ(TextOf(w->curLevelTxt.get()), "8");
  EXPECT_EQ(TextOf(w->nextLevelTxt.get()), "9");
  EXPECT_EQ(TextOf(w->scoreTxt.get()), "Score 4321");
}

TEST_F(ContinueWindowTest, TheLightTurnsOnceEveryFifteenSeconds) {
  StartScene(2);
  UIContinueWindow* w = Open();
  ASSERT_NE(w, nullptr);
  engine::Transform* light = w->lightTrans.get();
  ASSERT_NE(light, nullptr);
  const float start = light->localEulerAngles().z;
  // Adding 720 keeps the difference positive when the angle wraps past 360, so the remainder lies
  // from 0 up to 360.
  auto turned = [&] { return std::fmod(light->localEulerAngles().z - start + 720.0f, 360.0f); };
  Seconds(1.875f);
  // A full turn in 15 s is 24 degrees a second, which makes 45 in 1.875 s.
  EXPECT_NEAR(turned(), 45.0f, 1.5f);  // evenly: an eighth of the way in an eighth of the time
  Seconds(1.875f);
  EXPECT_NEAR(turned(), 90.0f, 1.5f);
}

TEST_F(ContinueWindowTest, AWatchedVideoRevivesTheRunAndClosesTheWindow) {
  StartScene(3);
  gm->GameOver();
  Seconds(0.6f);  // the window comes half a second after the crash
  ASSERT_TRUE(IsOpen());
  auto* w = engine::GameObject::Find("UIContinue(Clone)")->GetComponent<UIContinueWindow>();

  Tap(Centre(w->reviveBtn.get()));
  WatchVideo(VideoSeconds() + 0.2f);
  Frames(1);
  EXPECT_TRUE(gm->IsPlayingGame());
  EXPECT_EQ(gm->ContinuedCount(), 1);
  EXPECT_FALSE(IsOpen());
  EXPECT_EQ(TipText(), "");
  // The revived run goes on in the scene it crashed in, without a reload.
  EXPECT_EQ(reloads, 0);
}

TEST_F(ContinueWindowTest, AVideoClosedEarlySaysSoAndTheNextOneCanStillRevive) {
  StartScene(3);
  gm->GameOver();
  UIContinueWindow* w = Open();
  ASSERT_NE(w, nullptr);

  Tap(Centre(w->reviveBtn.get()));
  WatchVideo(VideoSeconds() * 0.5f);
  EXPECT_EQ(TipText(), Loc(Language::AD_SHOW_FAIL));
  EXPECT_FALSE(gm->IsPlayingGame());
  // A video closed halfway must not use up a continue, and the window has to stay open for another
  // try.
  EXPECT_EQ(gm->ContinuedCount(), 0);
  EXPECT_TRUE(IsOpen());

  Seconds(LoadDelay() + 0.2f);  // the next video loads
  Tap(Centre(w->reviveBtn.get()));
  WatchVideo(VideoSeconds() + 0.2f);
  Frames(1);
  EXPECT_EQ(gm->ContinuedCount(), 1);
  EXPECT_FALSE(IsOpen());
}

TEST_F(ContinueWindowTest, WithoutAVideoTheWindowSaysItIsNotReadyAndStays) {
  // The settings come before the scene starts, so the run begins with no video to offer.
  UseSettings(R"({"ads.unavailable": true, "ads.loadDelay": 0.3})");
  StartScene(3);
  gm->GameOver();
  UIContinueWindow* w = Open();
  ASSERT_NE(w, nullptr);

  Tap(Centre(w->reviveBtn.get()));
  EXPECT_FALSE(layer()->showingRewarded());
  EXPECT_EQ(TipText(), Loc(Language::AD_ISNOT_READY));
  EXPECT_EQ(gm->ContinuedCount(), 0);
  EXPECT_TRUE(IsOpen());
}

TEST_F(ContinueWindowTest, RestartResetsTheStreakAndPlaysTheLevelAgain) {
  StartScene(3);
  ScoreManager::Instance()->CurrentScore = 800;
  gm->GameOver();
  UIContinueWindow* w = Open();
  ASSERT_NE(w, nullptr);

  Tap(Centre(w->restartBtn.get()));  // the scene's managers go with the reload
  Frames(1);
  EXPECT_EQ(reloads, 1);
  // The default of -1 tells a stored 0 from a value never saved. The 800 points move to the best
  // score while the current score starts again from 0.
  EXPECT_EQ(PlayerPrefsManager::LoadEncryptedInt(ScoreManager::CURRENT_SCORE, -1), 0);
  EXPECT_EQ(PlayerPrefsManager::LoadEncryptedInt(ScoreManager::BEST_SCORE, -1), 800);
  EXPECT_FALSE(IsOpen());
}

}  // namespace
