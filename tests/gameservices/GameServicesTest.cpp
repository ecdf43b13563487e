#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/Clipboard.h"
#include "engine/scene/WallClock.h"
#include "game/config/ConfigManager.h"
#include "game/core/AppConst.h"
#include "game/localization/LanguageTranslater.h"
#include "game/services/FacebookController.h"
#include "game/services/LocalGameService.h"
#include "game/services/LocalShareSheet.h"
#include "game/services/PlayGameManager.h"
#include "game/services/ShareManager.h"
#include "game/ui/play/UIGameWindow.h"
#include "game/ui/result/UIContinueWindow.h"
#include "game/ui/services/RateStar.h"
#include "game/ui/services/ServiceTexts.h"
#include "game/ui/services/UIAchievementToast.h"
#include "game/ui/services/UILeaderboardWindow.h"
#include "game/ui/services/UIRateWindow.h"
#include "game/ui/services/UIShareSheetWindow.h"
#include "game/ui/shop/UIMysteryAwardWindow.h"
#include "game/ui/shop/UIOpenBoxWindow.h"
#include "tests/resultwindows/ResultFixture.h"

namespace {

class GameServicesTest : public result_test::ResultTest {
 protected:
  // The world is torn down while the simulated clock is still in place; the system clock is put
  // back last because it is shared by the whole process.
  ~GameServicesTest() override {
    world.reset();
    engine::WallClock::UseSystemClock();
  }

  /// The title screen with the services as the scene makes them, on the given settings.
  void Start(const std::string& settings) {
    UseSettings(settings);
    engine::WallClock::Simulate(1'800'000'000);
    world = std::make_unique<engine::World>();
    // A scene load asked for by the game is counted and reported as done, but builds nothing.
    world->SetSceneBuilder([this](engine::World&, const std::string&) {
      ++reloads;
      return true;
    });
    PlayerPrefsManager::SaveEncryptedInt(LevelManager::Key, 6);
    Localization::Instance()->SetLocale(LocaleCode::en_US);
    UIText::ClearFont();
    LevelManager::Instance()->Init();
    // As the scene lists them: the services come before the controller loads the tables.
    Korvane::Singleton<ConfigManager>::Destroy();
    engine::GameObject* services = engine::GameObject::Create("GlobalServices");
    games = services->AddComponent<PlayGameManager>();
    facebook = services->AddComponent<FacebookController>();
    ads = ReadyManager();
    gm = engine::GameObject::Create("GameManager")->AddComponent<GameManager>();
    Frames(2);
  }
  LocalGameService* local() { return LocalGameService::Peek(); }
  // Waits just past the service's delay: with 0.2 set, 0.25 seconds. One call covers one answer,
  // so work that needs a sign-in first takes two.
  void Answer() { Seconds(local()->options.delay + 0.05f); }
  static std::vector<int> Completed() {
    // Works on a sorted copy, so the comparison does not depend on the order in which the answers
    // came in.
    std::vector<int> ids = PlayGameManager::Peek()->completedTasks;
    std::sort(ids.begin(), ids.end());
    return ids;
  }
  engine::GameObject* Top() {
    const auto& top = UIManager::Instance()->topWindows();
    return top.empty() ? nullptr : top.back()->gameObject();
  }
  // Null means either that no window is open or that the top one is of another type, so a null
  // result does not prove that a W is closed underneath.
  template <class W>
  W* TopAs() {
    engine::GameObject* go = Top();
    return go ? go->GetComponent<W>() : nullptr;
  }

  PlayGameManager* games = nullptr;
  FacebookController* facebook = nullptr;
};

// The shipped table has level achievements at 10, 30 and 60.
TEST_F(GameServicesTest, EveryAchievementReachedIsReportedOnceAndKept) {
  Start(R"({"gameServices.delay": 0.2})");
  games->LevelClear(35);
  Answer();
  Answer();
  EXPECT_EQ(Completed(), (std::vector<int>{1, 2})) << "both thresholds below 35, once each";
  // The stored text does not pass through the sorting helper, so this also fixes the order in
  // which the ids are written.
  EXPECT_EQ(PlayerPrefsManager::LoadEncryptedString(PlayGameManager::STORAGE_COMPLETED_TASK, ""), "[1,2]");
  const auto unlocked = LocalGameService::Achievements();
  EXPECT_EQ(unlocked.count("crossway.achievement.level_10"), 1u);
  EXPECT_EQ(unlocked.count("crossway.achievement.level_30"), 1u);
  EXPECT_EQ(unlocked.count("crossway.achievement.level_60"), 0u);
  auto toasts = world->FindObjectsOfType<UIAchievementToast>();
  ASSERT_FALSE(toasts.empty()) << "an unlocked achievement shows a toast";
  EXPECT_EQ(toasts.front()->descriptionTxt->text(), "Reach level 10");

  engine::LogCapture log;
  // Level 36 passes the same two thresholds as 35, so everything it reaches is already recorded.
  games->LevelClear(36);
  Answer();
  EXPECT_EQ(Completed(), (std::vector<int>{1, 2}));
  EXPECT_FALSE(log.ContainsSubstring(engine::LogLevel::Info, "PlayGameManager ReportProgress")) << "nothing more to report";
  // The full life of a toast: slide in, stay, slide out, and a little spare time.
  Seconds(UIAchievementToast::kShownSeconds + 2 * UIAchievementToast::kSlideSeconds + 0.1f);
  EXPECT_TRUE(world->FindObjectsOfType<UIAchievementToast>().empty()) << "the toast goes away on its own";
}

TEST_F(GameServicesTest, AFailedSignInOnlyLogsAndTheNextReportSignsInAgain) {
  Start(R"({"gameServices.failSignIn": true, "gameServices.delay": 0.1})");
  engine::LogCapture log;
  games->HighScore(6000);
  Answer();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info, "PlayGameManager Authenticate: False"));
  EXPECT_TRUE(Completed().empty());
  EXPECT_FALSE(games->isAuthenticated);
  // Taken after the failure, so the later comparison counts only sign-ins made from here on.
  const int attempts = local()->signInAttempts();

  local()->options.failSignIn = false;
  games->HighScore(6000);
  Answer();
  // The first wait is for the sign-in and the second for the report that has to follow it.
  Answer();
  EXPECT_GT(local()->signInAttempts(), attempts) << "signed in again at the next report";
  EXPECT_TRUE(games->isAuthenticated);
  EXPECT_EQ(Completed(), (std::vector<int>{4}));

  // Once signed in, a failing report keeps the record for the next time.
  local()->options.failReports = true;
  games->HighScore(25000);
  Answer();
  // 25000 reaches achievement 5, but the id is recorded only when the report succeeds. That is why
  // the same score can report it again below.
  EXPECT_EQ(Completed(), (std::vector<int>{4}));
  local()->options.failReports = false;
  games->HighScore(25000);
  Answer();
  EXPECT_EQ(Completed(), (std::vector<int>{4, 5}));
}

TEST_F(GameServicesTest, TheRankButtonOpensOurLeaderboardWithTheRecordedBestScores) {
  Start(R"({"gameServices.delay": 0.1})");
  // The hook is a static callable and is called directly below, so it must be set.
  ASSERT_TRUE(static_cast<bool>(UIGameWindow::showLeaderboard)) << "the rank button is shown";
  // Sent out of order, so the descending list checked below cannot be just the order of arrival.
  for (int s : {1200, 8800, 4100}) {
    games->ReportHighScore(s);
    Answer();
    Answer();
  }
  EXPECT_EQ(LocalGameService::Scores(PlayGameManager::BestScoreLeaderboard()), (std::vector<long long>{8800, 4100, 1200}));

  UIGameWindow::showLeaderboard();
  Answer();
  Frames(1);
  auto* board = TopAs<UILeaderboardWindow>();
  ASSERT_NE(board, nullptr);
  EXPECT_FALSE(board->emptyTxt->gameObject()->activeSelf());
  engine::Transform* first = board->rows->GetChild(0);
  EXPECT_EQ(first->Find("Score")->GetComponent<engine::ui::Text>()->text(), "8,800");
  EXPECT_TRUE(board->rows->GetChild(2)->gameObject()->activeSelf());
  // Three scores fill rows 0 to 2. The next row exists but is switched off, so rows are reused and
  // not created per score.
  EXPECT_FALSE(board->rows->GetChild(3)->gameObject()->activeSelf());
  Tap(Centre(board->closeBtn.get()));
  EXPECT_EQ(TopAs<UILeaderboardWindow>(), nullptr);
}

TEST_F(GameServicesTest, AServiceThatNeverAnswersOpensNothingAndRecordsNothing) {
  Start(R"({"gameServices.unavailable": true})");
  games->LevelClear(35);
  UIGameWindow::showLeaderboard();
  // Answer would be no use here, since no answer comes; the wait gives a late one time to show up.
  Seconds(2.0f);
  EXPECT_TRUE(Completed().empty());
  EXPECT_EQ(TopAs<UILeaderboardWindow>(), nullptr);
}

TEST_F(GameServicesTest, AShareEndsAsThePlayerChoosesInTheSheet) {
  struct Case {
    const char* settings;
    bool copy;
    ShareState want;
  };
  for (const Case c : {Case{"{}", true, ShareState::Success}, Case{"{}", false, ShareState::Cancel},
                       Case{R"({"share.failing": true})", true, ShareState::Defeat}}) {
    SCOPED_TRACE(c.settings + std::string(c.copy ? " copy" : " cancel"));
    // A share sheet left by the previous case is removed before Start, so that the new one counts
    // its activations from zero.
    if (LocalShareSheet* s = LocalShareSheet::Peek()) engine::Object::Destroy(s->gameObject());
    // The clipboard is shared by the cases. The link copied in the first would otherwise still be
    // there when the cancelled one expects it empty.
    engine::Clipboard::SetText("");
    Start(c.settings);
    // Gives the share network time to come up; sharing is refused until it is ready.
    Seconds(0.5f);
    ASSERT_TRUE(facebook->IsFacebookReady());
    EXPECT_EQ(LocalShareSheet::Peek()->activations(), 1) << "the app-activation event once the network is up";
    std::vector<ShareState> got;
    ShareManager::Instance()->Share([&got](ShareState s) { got.push_back(s); });
    Frames(1);
    auto* sheet = TopAs<UIShareSheetWindow>();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->linkTxt->text(), AppConst::SHARE_LINK);
    Tap(Centre(c.copy ? sheet->copyBtn.get() : sheet->cancelBtn.get()));
    // Comparing the whole list also proves that the callback ran exactly once.
    EXPECT_EQ(got, std::vector<ShareState>{c.want});
    EXPECT_EQ(TopAs<UIShareSheetWindow>(), nullptr) << "the sheet closes";
    // In the failing case the copy button is tapped too, yet the link must not reach the
    // clipboard.
    EXPECT_EQ(engine::Clipboard::GetText(), c.want == ShareState::Success ? AppConst::SHARE_LINK : "");
  }
}

TEST_F(GameServicesTest, ACancelWinsOverAnErrorInTheShareResult) {
  const struct {
    ShareResult result;
    ShareState want;
  } cases[] = {{{false, ""}, ShareState::Success},
               {{false, "network down"}, ShareState::Defeat},
               {{true, ""}, ShareState::Cancel},
               {{true, "network down"}, ShareState::Cancel}};
  // The cancel flag is looked at first and the error text second: a cancel with "network down" is
  // still Cancel, and an empty error without a cancel is Success.
  for (const auto& c : cases) EXPECT_EQ(ShareManager::StateOf(c.result), c.want) << c.result.error;
}

TEST_F(GameServicesTest, WithoutTheNetworkSharingSaysSoAndCallsNothingBack) {
  if (LocalShareSheet* s = LocalShareSheet::Peek()) engine::Object::Destroy(s->gameObject());
  Start(R"({"share.enabled": false})");
  // The same wait after which the network is ready in the other tests, so a false below is not
  // just a check made too early.
  Seconds(0.5f);
  EXPECT_FALSE(facebook->IsFacebookReady());
  EXPECT_FALSE(ShareManager::Instance()->CanUseShare());
  bool called = false;
  ShareManager::Instance()->Share([&called](ShareState) { called = true; });
  Frames(1);
  // The callback is left out altogether, not called with Defeat. Code that waits for it must check
  // CanUseShare first or accept silence.
  EXPECT_FALSE(called);
  EXPECT_EQ(TipText(), Loc(Language::FACEBOOK_CAN_NOT_USE));
  EXPECT_EQ(TopAs<UIShareSheetWindow>(), nullptr);
}

TEST_F(GameServicesTest, ARewardedShareCoolsDownForAnHourAcrossRestarts) {
  if (LocalShareSheet* s = LocalShareSheet::Peek()) engine::Object::Destroy(s->gameObject());
  Start("{}");
  Seconds(0.5f);
  ShareManager* share = ShareManager::Instance();
  EXPECT_TRUE(share->CanUseShare()) << "the first share is always allowed";
  share->UpdateShareTimestamp();
  const int64_t at = engine::WallClock::Now();
  EXPECT_EQ(PlayerPrefsManager::LoadEncryptedString(ShareManager::SHARE_TIMESTAMP, ""), std::to_string(at));
  EXPECT_FALSE(share->CanUseShare());
  // The limit itself is allowed: 3599 seconds after the stamp is too early and 3600 is enough.
  const struct {
    int64_t after;
    bool allowed;
  } cases[] = {{1, false}, {3599, false}, {3600, true}, {7200, true}};
  for (const auto& c : cases) {
    engine::WallClock::Simulate(at + c.after);  // a later start: the stamp comes from the store
    EXPECT_EQ(share->CanUseShare(), c.allowed) << c.after;
  }
}

// Sharing pays a revive once an hour: the continue window offers it while the cool-down allows.
TEST_F(GameServicesTest, ASharedLinkRevivesTheRunAndTheNextCrashOffersNoShare) {
  if (LocalShareSheet* s = LocalShareSheet::Peek()) engine::Object::Destroy(s->gameObject());
  Start("{}");
  Seconds(0.5f);
  // Ends the run, gives the continue window time to appear and finds it by the name of its prefab
  // copy. The result is null if it did not open, so callers check it first.
  auto crashed = [this]() -> UIContinueWindow* {
    gm->GameOver();
    Seconds(0.6f);
    engine::GameObject* go = engine::GameObject::Find("UIContinue(Clone)");
    return go ? go->GetComponent<UIContinueWindow>() : nullptr;
  };
  UIContinueWindow* w = crashed();
  ASSERT_NE(w, nullptr);
  ASSERT_TRUE(w->shareBtn->gameObject()->activeSelf());
  Tap(Centre(w->shareBtn.get()));
  auto* sheet = TopAs<UIShareSheetWindow>();
  ASSERT_NE(sheet, nullptr);
  Tap(Centre(sheet->copyBtn.get()));
  Frames(1);
  // The share result comes back through the callback and revives the run without another tap.
  EXPECT_TRUE(gm->IsPlayingGame()) << "revived";
  EXPECT_EQ(gm->ContinuedCount(), 1);
  EXPECT_EQ(PlayerPrefsManager::LoadEncryptedString(ShareManager::SHARE_TIMESTAMP, ""),
            std::to_string(engine::WallClock::Now()));

  w = crashed();
  ASSERT_NE(w, nullptr);
  // The simulated clock has moved by seconds since the stamp, far less than the hour.
  EXPECT_FALSE(w->shareBtn->gameObject()->activeSelf()) << "within the hour";
}

// The mystery board takes a share for a draw, as it takes a video, within the same cool-down.
TEST_F(GameServicesTest, ASharePaysAMysteryDrawOnlyWhenItGoesThroughAndThenCoolsDown) {
  struct Case {
    const char* settings;
    bool copy;
    bool drawn;
    bool defeatTip;
  };
  // The paying case stands last, so the cancelled and the failed one run before any share time has
  // been stored.
  for (const Case c : {Case{"{}", false, false, false}, Case{R"({"share.failing": true})", true, false, true},
                       Case{"{}", true, true, false}}) {
    SCOPED_TRACE(c.settings + std::string(c.copy ? " copy" : " cancel"));
    if (LocalShareSheet* s = LocalShareSheet::Peek()) engine::Object::Destroy(s->gameObject());
    Start(c.settings);
    Seconds(0.5f);
    auto* w = Push<UIMysteryAwardWindow>("UI/UIMysteryAward");
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->shareBtn->gameObject()->activeSelf()) << "the first draw is free";
    // Lets a running draw finish and closes the prize window, which would otherwise cover the
    // board's buttons. The limit of 600 frames, 10 seconds, turns a draw that never ends into a
    // failed check instead of a hang. With no draw running the loop ends at once, so it can also
    // be called after a refused share.
    auto settle = [&] {
      for (int frame = 0; frame < 600 && w->isPlaying(); ++frame) Frames(1);
      if (auto* prize = TopAs<UIOpenBoxWindow>()) Tap(Centre(prize->backgroundBtn.get()));
      Frames(1);
    };
    // The free draw has to be used up first, because the share button appears only after it.
    Tap(Centre(w->freeDrawBtn.get()));
    settle();
    ASSERT_EQ(w->lotteryCount(), 1);
    ASSERT_TRUE(w->shareBtn->gameObject()->activeSelf());
    // Side by side: the two buttons do not cover each other.
    const auto video = w->videoDrawBtn->GetComponent<engine::ui::RectTransform>();
    const auto share = w->shareBtn->GetComponent<engine::ui::RectTransform>();
    // The video button's right edge, its centre plus half its width, must not pass the share
    // button's left edge.
    EXPECT_LE(video->anchoredPosition().x + video->rect().width / 2,
              share->anchoredPosition().x - share->rect().width / 2);

    Tap(Centre(w->shareBtn.get()));
    auto* sheet = TopAs<UIShareSheetWindow>();
    ASSERT_NE(sheet, nullptr);
    Tap(Centre(c.copy ? sheet->copyBtn.get() : sheet->cancelBtn.get()));
    Frames(1);
    // Checked before settle, while a draw that was paid for is still running.
    EXPECT_EQ(w->isPlaying(), c.drawn);
    EXPECT_EQ(TipText() == Loc(Language::SHARE_DEFEAT), c.defeatTip);
    settle();
    EXPECT_EQ(w->lotteryCount(), c.drawn ? 2 : 1);
    // A cancelled or failed share leaves no stamp, so the player can try again straight away.
    EXPECT_EQ(PlayerPrefsManager::HasEncryptedKey(ShareManager::SHARE_TIMESTAMP), c.drawn);
    EXPECT_EQ(w->shareBtn->gameObject()->activeSelf(), !c.drawn) << "within the hour only videos pay";
    EXPECT_TRUE(w->videoDrawBtn->gameObject()->activeSelf());
    if (c.drawn) {
      // The pointer was taken while both buttons were shown; reading it again gives the place
      // after the share button has gone.
      EXPECT_FLOAT_EQ(video->anchoredPosition().x, 0.0f) << "the video button alone stands centred";
    }
  }
}

TEST_F(GameServicesTest, AStarPopsOnceWhenLitAndALitStarOnlyChangesItsLook) {
  // The samples lie on 1 + 0.1 * (1 - t / 0.5)^2. At 0.1 s the bracket is 0.8, its square 0.64 and
  // the scale 1.064; from 0.5 s on the scale stays at 1.
  const struct {
    float t;
    float scale;
  } pop[] = {{0.0f, 1.1f}, {0.1f, 1.064f}, {0.25f, 1.025f}, {0.4f, 1.004f}, {0.5f, 1.0f}, {0.8f, 1.0f}};
  for (const auto& c : pop) EXPECT_NEAR(RateStar::PopScale(c.t), c.scale, 1e-5f) << c.t;

  Start("{}");
  UIRateWindow* rate = Push<UIRateWindow>("UI/Services/UIRate");
  ASSERT_NE(rate, nullptr);
  ASSERT_EQ(rate->starList().size(), 5u);
  RateStar* third = rate->starList()[2].get();
  Tap(Centre(third));
  EXPECT_EQ(rate->rating, 3);
  // The index counts from 0 and the rating from 1: the third star has index 2, so a rating of 3
  // lights 0, 1 and 2.
  for (const auto& s : rate->starList()) EXPECT_EQ(s->isActive, s->index <= 2);
  EXPECT_TRUE(third->popping());
  // Just longer than the half second the pop lasts.
  Seconds(0.6f);
  EXPECT_FALSE(third->popping());
  EXPECT_FLOAT_EQ(third->transform()->localScale().x, 1.0f);

  // Already lit: a new look, no pop.
  auto other = engine::Sprite::Load("UI/Services/Sprites/star_unlit");
  // The star is still lit from the tap, so this call replaces the sprite and the colour without
  // starting the pop again.
  third->Activate(other, engine::Color{1, 0, 0, 1}, true);
  EXPECT_FALSE(third->popping());
  EXPECT_EQ(third->sprite->sprite(), other);
  // The green part of the new red is 0, which shows that the colour was taken over along with the
  // sprite.
  EXPECT_EQ(third->sprite->color().g, 0.0f);

  EXPECT_EQ(rate->askTxt->text(), LanguageTranslater::Loc("rate.pleasetellus")) << "three stars ask what to improve";
  Tap(Centre(rate->submitBtn.get()));
  // Submitting stores the number of stars, not the index of the last one, and closes the window.
  EXPECT_EQ(PlayerPrefsManager::LoadEncryptedInt(UIRateWindow::RATE_STARS_KEY, 0), 3);
  EXPECT_EQ(TopAs<UIRateWindow>(), nullptr);
}

}  // namespace
