/*
 * Plays runs through the controller and checks what each step leaves behind: oil, stage records,
 * the failure table, windows, props and stored flags. Each test starts a scene at a level, calls
 * the controller as the game would and lets frames pass where a timer or a reload is involved.
 * Some state lives longer than a scene, such as the records, the failure table and the list
 * override, and the tests either rely on that or clear it by hand between cases.
 */
#include <optional>

#include "engine/core/Log.h"
#include "engine/storage/RemoteConfigService.h"
#include "game/config/RemoteConfig.h"
#include "game/economy/PropManager.h"
#include "game/stage/StageManager.h"
#include "game/core/flow/StageScoreManager.h"
#include "game/player/PlayerHooks.h"
#include "game/scoring/ScoreManager.h"
#include "game/stage/Goal.h"
#include "game/ui/UITip.h"
#include "tests/flow/FlowFixture.h"

namespace flow_testing {
namespace {

using Tessaly::StageScoreManager;

TEST_F(FlowTest, StartGameSpendsOilOnlyWhenThereIsEnough) {
  struct Case {
    int oil;
    bool starts;
    int oilAfter;
  };
  // The balances lie on both sides of the price of two: 1 is refused and left whole, 2 is just
  // enough and leaves 0.
  for (const Case& c : {Case{1, false, 1}, Case{0, false, 0}, Case{2, true, 0}, Case{20, true, 18}}) {
    SCOPED_TRACE(c.oil);
    StartScene(4);
    SetOil(c.oil);
    gm->StartGame();
    EXPECT_EQ(res()->Oil(), c.oilAfter);
    EXPECT_EQ(gm->IsPlayingGame(), c.starts);
    // Each StartScene makes a new probe, so the count covers this case only.
    EXPECT_EQ(probe->started, c.starts ? 1 : 0);
    EXPECT_EQ(StageScoreManager::Default().Get(4).starts, c.starts ? 1 : 0);
    if (!c.starts) {
      ASSERT_NE(UITip::Peek(), nullptr);
      ASSERT_NE(UITip::Peek()->tipText(), nullptr);
      EXPECT_EQ(UITip::Peek()->tipText()->text(), "Not enough oil");
    } else {
      // Listeners of the start still see the run as not yet going.
      EXPECT_FALSE(probe->playingWhenStarted);
    }
    // Without this the start recorded for a balance of 2 would still be there for 20, and the
    // record would read 2 starts instead of 1.
    PlayerPrefsManager::DeleteAll();
  }
}

TEST_F(FlowTest, TheTipLineAndThePropKeeperAreReadyBeforeTheRunStarts) {
  StartScene(4);
  // Made at their first use, they would cost a search of the whole scene in the middle of play.
  ASSERT_NE(UITip::Peek(), nullptr);
  EXPECT_NE(UITip::Peek()->tipText(), nullptr);
  EXPECT_FALSE(UITip::Peek()->tipObject()->activeSelf()) << "made hidden";
  EXPECT_NE(PropManager::Peek(), nullptr);
}

// Five oil pays for two starts, 5 to 3 to 1. The third is refused and leaves no trace: no oil
// spent, no event and no start in the record.
TEST_F(FlowTest, RepeatedCrashedStartsSpendTwoEachUntilRefused) {
  StartScene(2);
  SetOil(5);
  gm->StartGame();
  gm->GameOver();
  gm->StartGame();
  gm->GameOver();
  EXPECT_EQ(res()->Oil(), 1);
  gm->StartGame();
  EXPECT_EQ(res()->Oil(), 1);
  EXPECT_FALSE(gm->IsPlayingGame());
  EXPECT_EQ(probe->started, 2);
  const auto record = StageScoreManager::Default().Get(2);
  EXPECT_EQ(record.starts, 2);
  EXPECT_EQ(record.fails, 2);
}

// Failures are only counted when they happen; the event comes from the check at the next scene
// start. That is why the scene is built again after the three crashes and the new probe is asked.
TEST_F(FlowTest, ThirdFailureOffersTheGuideOncePerLevel) {
  StartScene(7);
  EXPECT_EQ(GameManager::LevelFailTimes().at(7), 0);
  for (int i = 0; i < 3; ++i) gm->GameOver();

  StartScene(7);
  EXPECT_EQ(probe->failedThrice, 1);
  EXPECT_TRUE(gm->isNeedGuide());
  // Reading the flag also clears it, so the second call in a row answers false. A caller must act
  // on the first answer.
  EXPECT_FALSE(gm->isNeedGuide());

  StartScene(7);
  EXPECT_EQ(probe->failedThrice, 0);
  gm->GameOver();
  StartScene(7);
  EXPECT_EQ(probe->failedThrice, 0) << "past three the guide never comes back";
  // The count is 5 after only four GameOver calls, so it also moves on outside them. It must not
  // be read as the plain number of crashes.
  EXPECT_EQ(GameManager::LevelFailTimes().at(7), 5);
}

// The table holds one level at a time. Starting level 4 drops the two failures of level 3, so
// coming back to 3 begins at 0 and not at 2.
TEST_F(FlowTest, AnotherLevelEmptiesTheFailureTable) {
  StartScene(3);
  gm->GameOver();
  gm->GameOver();
  StartScene(4);
  EXPECT_EQ(GameManager::LevelFailTimes().size(), 1u);
  EXPECT_EQ(GameManager::LevelFailTimes().at(4), 0);
  gm->GameOver();
  StartScene(3);
  EXPECT_EQ(GameManager::LevelFailTimes(), (std::map<int, int>{{3, 0}}));
  // A failure of a level not in the table starts it afresh too.
  gm->GameOver();
  EXPECT_EQ(GameManager::LevelFailTimes().at(3), 1);
}

// The two waits bracket the delay: after 24 frames there is no window, after 36 there is. In the
// second part Continue comes at 0.2 s, and a full further second shows that the pending window was
// cancelled and not just late.
TEST_F(FlowTest, ContinueWindowComesHalfASecondAfterACrashUnlessResumed) {
  StartScene(1);
  gm->StartGame();
  gm->GameOver();
  Seconds(0.4f);
  EXPECT_EQ(engine::GameObject::Find("UIContinue(Clone)"), nullptr);
  Seconds(0.2f);
  EXPECT_NE(engine::GameObject::Find("UIContinue(Clone)"), nullptr);

  StartScene(1);
  gm->StartGame();
  gm->GameOver();
  Seconds(0.2f);
  gm->Continue();
  Seconds(1.0f);
  EXPECT_EQ(engine::GameObject::Find("UIContinue(Clone)"), nullptr);
  EXPECT_TRUE(gm->IsPlayingGame());
  EXPECT_TRUE(gm->IsContinued());
}

TEST_F(FlowTest, MissingMainWindowIsOneLogLine) {
  // Capturing begins before the scene, because the line is written during its start-up frames.
  engine::LogCapture log;
  StartScene(1);
  // Counting the lines, instead of looking for one, also catches an attempt that is repeated each
  // frame.
  int lines = 0;
  for (const auto& line : log.lines())
    if (line.text.find("UI/UIMain") != std::string::npos) ++lines;
  EXPECT_EQ(lines, 1);
}

TEST_F(FlowTest, LevelClearPaysOilRecordsAndShowsTheWindowLater) {
  StartScene(5);
  gm->StartGame();
  // A resume without a crash before it still counts as a continue, which gives the record its
  // fewestContinues of 1.
  gm->Continue();
  int goals = 0;
  gm->OnGoal.Add([&] { ++goals; });
  ScoreManager::Instance()->Increase(30);
  // Read after the start has taken its two, so the check below sees only what the goal pays.
  const int oil = res()->Oil();
  Goal::OnGoal.Invoke();
  EXPECT_EQ(goals, 1);
  EXPECT_EQ(res()->Oil(), oil + 2);
  // Reaching the goal does not end the run: the controller still reports it as going when the
  // reward is paid.
  EXPECT_TRUE(gm->IsPlayingGame());
  const auto record = StageScoreManager::Default().Get(5);
  EXPECT_EQ(record.successes, 1);
  EXPECT_EQ(record.bestScore, 30);
  EXPECT_EQ(record.fewestContinues, 1);
  Seconds(0.4f);
  EXPECT_EQ(engine::GameObject::Find("UILevelClear(Clone)"), nullptr);
  Seconds(0.2f);
  EXPECT_NE(engine::GameObject::Find("UILevelClear(Clone)"), nullptr);
}

TEST_F(FlowTest, RetryResetsTheStreakAndReloads) {
  StartScene(1);
  gm->StartGame();
  ScoreManager::Instance()->Increase(12);
  gm->UseDoubleCoin();
  // The level counter restarts through the controller.
  LevelManager::Instance()->ChangeLevel(6);
  EXPECT_EQ(ScoreManager::Instance()->CurrentScore, 0);
  EXPECT_FALSE(gm->IsPlayingGame());
  EXPECT_FALSE(gm->IsUseDoubleCoin());
  EXPECT_FALSE(gm->IsUsedDoubleCoinProp());
  // The reset is immediate but the reload waits for the next frame, where the scene builder counts
  // it.
  Frames(1);
  EXPECT_EQ(reloads, 1);
}

TEST_F(FlowTest, TheRemoteValuePicksTheLevelListAndTheLevelNumberCarriesOver) {
  struct Case {
    const char* name;
    const char* remote;  // the configuration source's content; null for no source
    std::optional<int> override;
    int stageType;
  } cases[] = {
      {"a new player without remote values plays list A", nullptr, std::nullopt, 0},
      {"the source selects list B", R"({"stage_type": 1})", std::nullopt, 1},
      {"any value but 0 is list B", R"({"stage_type": 2})", std::nullopt, 2},
      {"0 is list A", R"({"stage_type": 0})", std::nullopt, 0},
      {"text that is no number reads as 0", R"({"stage_type": "B"})", std::nullopt, 0},
      {"the command line's list wins over the source", R"({"stage_type": 1})", 0, 0},
      {"and picks B without any source", nullptr, 1, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The fetched values and the RemoteConfig singleton outlive a scene, so both are dropped
    // first. Otherwise a case with no source would still see the list of the case before it.
    engine::RemoteConfigService::Instance().Reset();
    Korvane::Singleton<RemoteConfig>::Destroy();
    // An empty optional means no choice was made, while 0 is a real choice of list A. So 0 against
    // a source that says 1 gives 0.
    StageManager::ListOverride = c.override;
    if (c.remote) {
      auto file = dir / "remote.json";
      storage_testing::WriteBytes(file, c.remote);
      engine::RemoteConfigService::Instance().SetSource(file.string());
      Korvane::Singleton<RemoteConfig>::Instance()->Init();
      // The values must have arrived before the scene starts, since the managers pick their list
      // while it is built.
      Korvane::Singleton<RemoteConfig>::Instance()->WaitForFetch();
    }
    StartScene(12);
    EXPECT_EQ(StageManager::Instance()->CurrentStageType(), c.stageType);
    EXPECT_EQ(LevelManager::Instance()->CurrentLevel(), 12) << "the list changes, the player's level does not";
  }
  // The override is static and the fixture does not touch it, so a value left here would choose
  // the list for later tests.
  StageManager::ListOverride.reset();
  engine::RemoteConfigService::Instance().Reset();
  Korvane::Singleton<RemoteConfig>::Destroy();
}

// The hooks take no controller argument, yet they follow it both ways: they report its run and its
// prop, and a GameOver sent through them ends both.
TEST_F(FlowTest, TheCarSeesTheControllerThroughItsHooks) {
  StartScene(1);
  EXPECT_FALSE(PlayerHooks::IsPlayingGame());
  gm->StartGame();
  EXPECT_TRUE(PlayerHooks::IsPlayingGame());
  gm->UseInvincible();
  EXPECT_TRUE(PlayerHooks::IsUseInvincible());
  PlayerHooks::GameOver();
  EXPECT_FALSE(PlayerHooks::IsPlayingGame());
  EXPECT_FALSE(PlayerHooks::IsUseInvincible());
}

TEST_F(FlowTest, GarageShortcutStoresItsFlags) {
  for (bool color : {false, true}) {
    StartScene(1);
    gm->TransGarageNow(color);
    // This flag is set whatever the argument is; only the second one follows it.
    EXPECT_TRUE(PlayerPrefsManager::LoadEncryptedBool(GameManager::IS_SHOW_GARAGE, false));
    EXPECT_EQ(PlayerPrefsManager::LoadEncryptedBool(GameManager::IS_SHOW_GARAGE_COLOR, false), color);
    PlayerPrefsManager::DeleteAll();
  }
}

// Each prop's timer: 30 ticks of 1 s, ending at the 31st.
TEST_F(FlowTest, PropRunsThirtyOneSecondsFromUseInARun) {
  for (PropType prop : {PropType::CoinMagnet, PropType::DoubleCoin, PropType::Invincible}) {
    SCOPED_TRACE(static_cast<int>(prop));
    StartScene(1);
    gm->StartGame();
    gm->Use(prop);
    EXPECT_TRUE(gm->IsUse(prop));
    // The checks at 30.5 s and 31.5 s stand half a second to each side of the end, so a frame of
    // rounding cannot tip them.
    Seconds(30.5f);
    EXPECT_TRUE(gm->IsUse(prop));
    Seconds(1.0f);
    EXPECT_FALSE(gm->IsUse(prop));
    // Running out leaves the prop marked as used, while a crash clears that mark as well.
    EXPECT_TRUE(gm->IsUsed(prop));
  }
}

TEST_F(FlowTest, PropChosenBeforeTheStartIsTimedFromTheStart) {
  StartScene(1);
  gm->UseCoinMagnet();
  // Longer than a whole timer of 31 s, so a timer that ran before the start would have ended the
  // prop by now.
  Seconds(40.0f);
  EXPECT_TRUE(gm->IsUseCoinMagnet()) << "no timer before the run";
  EXPECT_EQ(gm->CoinMagnetTime(), 30);
  gm->StartGame();
  Seconds(30.5f);
  EXPECT_TRUE(gm->IsUseCoinMagnet());
  Seconds(1.0f);
  EXPECT_FALSE(gm->IsUseCoinMagnet());
  // The counter is back at 30 once the timer has run out, ready for the next use.
  EXPECT_EQ(gm->CoinMagnetTime(), 30);
}

TEST_F(FlowTest, CrashEndsPropsForGoodAndKeepsTheirTicks) {
  StartScene(1);
  gm->StartGame();
  gm->UseDoubleCoin();
  Seconds(12.5f);
  gm->GameOver();
  EXPECT_FALSE(gm->IsUseDoubleCoin());
  EXPECT_FALSE(gm->IsUsedDoubleCoinProp());
  gm->Continue();
  Seconds(2.0f);
  EXPECT_FALSE(gm->IsUseDoubleCoin());
  // In 12.5 s there are 12 whole ticks, and 30 - 12 = 18. The two seconds after Continue take
  // nothing off, because the timer is not resumed.
  EXPECT_EQ(gm->DoubleCoinTime(), 18);
}

}  // namespace
}  // namespace flow_testing
