/*
 * Runs the advert manager against the real advert layer and checks loading, showing, rewards,
 * consent, remote settings and scene changes. Settings and remote values have to be in place
 * before the manager is made, because its Start runs in the first frame and the service starts
 * about 0.1 s later. Each format then needs a further loadDelay before it is ready. Showing a
 * video or interstitial uses up the loaded one, and closing it runs the waiting callback and
 * requests the next. Time passes only through Frames and Seconds, so the waits are sums of those
 * delays plus a small margin.
 */
#include <gtest/gtest.h>

#include <functional>

#include "game/services/KorvaneAdManager.h"
#include "tests/services/AdFixture.h"

using engine::LogCapture;
using engine::LogLevel;

namespace {

class AdManagerTest : public ads_test::AdTest {};

// Counts how often the manager calls back. The lambdas capture this, so the object must stay where
// it is for as long as the manager may still run them.
struct Calls {
  int success = 0, fail = 0;
  AdManager::Callback Success() {
    return [this] { ++success; };
  }
  AdManager::Callback Fail() {
    return [this] { ++fail; };
  }
};

TEST_F(AdManagerTest, StartUpInitialisesTheServiceAndLoadsEveryFormatAfterTheDelay) {
  LogCapture log;
  AdManager* m = StartManager();
  EXPECT_EQ(m->bannerAdUnit, "crossway-android-banner");
  EXPECT_EQ(m->rewardedVideoAdUnit, m->AndroidRewardVideoAdUnit);
  // Only one frame has run, which is short of the 0.1 s start-up delay; the wait below takes it
  // past that.
  EXPECT_FALSE(log.ContainsSubstring(LogLevel::Info, "OnSdkInitializedEvent"));
  Seconds(0.15f);
  EXPECT_TRUE(log.Contains(LogLevel::Info, "OnSdkInitializedEvent: crossway-android-banner"));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "[AdManager] InitAds()"));
  // The requests are out but loadDelay has not passed, so a format is either loading or ready
  // here, not both.
  EXPECT_TRUE(m->isInterstitialLoading);
  EXPECT_TRUE(m->isRewardedLoading);
  EXPECT_FALSE(m->InterstitialIsReady());
  EXPECT_FALSE(m->RewardedIsReady());

  Seconds(1.0f);
  EXPECT_TRUE(m->InterstitialIsReady());
  EXPECT_FALSE(m->isInterstitialLoading);
  EXPECT_TRUE(m->RewardedIsReady());
  EXPECT_TRUE(log.Contains(LogLevel::Info, "OnRewardedVideoLoadedEvent:  isRewardedReady True"));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "OnInterstitialLoadedEvent: crossway-android-interstitial"));
  // The banner loads hidden and shows only when asked to.
  EXPECT_TRUE(m->BannerIsReady());
  ASSERT_NE(layer()->banner(), nullptr);
  EXPECT_FALSE(layer()->bannerVisible());
  m->ShowBanner();
  EXPECT_TRUE(layer()->bannerVisible());
  // A later banner load changes nothing.
  Seconds(AdLayerOptions{}.bannerRefreshSeconds + 0.1f);
  EXPECT_TRUE(layer()->bannerVisible());
  m->HideBanner();
  EXPECT_FALSE(layer()->bannerVisible());
  // Waits through a second refresh, now with the banner hidden: a fresh load must not bring it
  // back.
  Seconds(AdLayerOptions{}.bannerRefreshSeconds + 0.1f);
  EXPECT_FALSE(layer()->bannerVisible());
}

TEST_F(AdManagerTest, ARewardedVideoPaysOnlyWhenWatchedToTheEnd) {
  struct Case {
    float closeAfter;
    bool rewarded;
  };
  const float length = AdLayerOptions{}.videoSeconds;
  // The three cases close the video early, just before its end and just after it. With the 5 s
  // video that the countdown test shows, the last two fall at 4.8 s and 5.2 s.
  for (const Case c : {Case{0.5f, false}, Case{length - 0.2f, false}, Case{length + 0.2f, true}}) {
    SCOPED_TRACE(c.closeAfter);
    // A new world gives each case its own manager and layer, so no loaded video or callback
    // carries over.
    world = std::make_unique<engine::World>();
    AdManager* m = ReadyManager();
    Calls calls;
    ASSERT_TRUE(m->TryShowRewardedVideo(calls.Success(), calls.Fail()));
    ASSERT_TRUE(layer()->showingRewarded());
    EXPECT_FALSE(m->RewardedIsReady());  // the one loaded is in use
    Seconds(c.closeAfter);
    // The reward is already decided while the video is still open; closing only chooses which
    // callback runs.
    EXPECT_EQ(m->GiveReward(), c.rewarded);
    EXPECT_EQ(calls.success + calls.fail, 0);  // nothing until the video closes

    LogCapture log;
    TapClose();
    EXPECT_FALSE(layer()->showingRewarded());
    EXPECT_EQ(calls.success, c.rewarded ? 1 : 0);
    EXPECT_EQ(calls.fail, c.rewarded ? 0 : 1);
    // Both slots are emptied on closing, including the one that was not called, so a later video
    // cannot run an old callback.
    EXPECT_FALSE(m->OnRewardedVideoSuccess);
    EXPECT_FALSE(m->OnRewardedVideoFail);
    EXPECT_TRUE(log.Contains(LogLevel::Info, "OnRewardedVideoClosedEvent: crossway-android-rewarded"));

    // The next video is on its way, and the spent callbacks are not called again.
    EXPECT_TRUE(m->isRewardedLoading);
    Seconds(AdLayerOptions{}.loadDelay + 0.1f);
    EXPECT_TRUE(m->RewardedIsReady());
    EXPECT_EQ(calls.success + calls.fail, 1);
  }
}

TEST_F(AdManagerTest, TheVideoPanelCountsDownAndThenSaysTheRewardIsEarned) {
  UseEnglish();
  AdManager* m = ReadyManager();
  Calls calls;
  ASSERT_TRUE(m->TryShowRewardedVideo(calls.Success(), calls.Fail()));
  Frames(1);
  AdPanel* panel = layer()->panel();
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->countdownTxt->text(), "5");
  EXPECT_EQ(panel->statusTxt->text(), "Reward in 5 s");
  Seconds(2.0f);
  // About 2.02 s have run, so 2.98 s remain and the countdown rounds up to 3. Progress is 2.02 /
  // 5, about 0.4, and the ring shows the remaining 0.6.
  EXPECT_EQ(panel->countdownTxt->text(), "3");
  EXPECT_NEAR(panel->progressImg->fillAmount(), 0.4f, 0.02f);
  EXPECT_NEAR(panel->countdownRing->fillAmount(), 0.6f, 0.02f);
  // Adverts run on real time: a paused game does not stop them.
  engine::Time::setTimeScale(0.0f);
  // This brings the total to about 5.1 s, just past the end, with game time stopped for the whole
  // stretch.
  Seconds(3.1f);
  // The time scale is global, so it is put back before the checks.
  engine::Time::setTimeScale(1.0f);
  EXPECT_EQ(panel->statusTxt->text(), "Reward earned!");
  EXPECT_FLOAT_EQ(panel->progressImg->fillAmount(), 1.0f);
  EXPECT_TRUE(m->GiveReward());
  panel->Close();
  EXPECT_EQ(calls.success, 1);
}

TEST_F(AdManagerTest, NothingLoadedMeansNoAdvertAndNoCallback) {
  // Only the first frame has run, so no format has been loaded yet.
  AdManager* m = StartManager();
  Calls calls;
  EXPECT_FALSE(m->TryShowRewardedVideo(calls.Success(), calls.Fail()));
  // A refused show must not keep the callback, or a later video would run it.
  EXPECT_FALSE(m->OnRewardedVideoSuccess);

  LogCapture log;
  // The callback is set by hand this time, so that a call made without an advert would be counted.
  m->OnRewardedVideoSuccess = calls.Success();
  m->ShowRewardedVideo();
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Rewarded Video is not exists. Requesting new one."));
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Rewarded Video Request"));

  m->OnInterstitialVideoDismissed = calls.Success();
  m->ShowInterstitialVideo();
  EXPECT_TRUE(log.Contains(LogLevel::Info, "Interstitial Video is not exists. Requesting new one."));
  Frames(2);
  EXPECT_EQ(layer()->panel(), nullptr);
  EXPECT_EQ(calls.success, 0);
}

TEST_F(AdManagerTest, FailedLoadsAreRetriedAtOnceAndUnansweredOnesWait) {
  const float delay = AdLayerOptions{}.loadDelay;
  {
    UseSettings(R"({"ads": {"failLoads": true}})");
    AdManager* m = StartManager();
    // The first request goes out at 0.1 s, and each failure after one delay sends the next at
    // once. Three delays therefore give requests 1 to 4, and the extra 0.1 s leaves the fourth
    // still unanswered.
    Seconds(0.1f + 3 * delay + 0.1f);
    EXPECT_FALSE(m->InterstitialIsReady());
    EXPECT_FALSE(m->RewardedIsReady());
    EXPECT_FALSE(m->BannerIsReady());
    EXPECT_TRUE(m->isInterstitialLoading);  // the retry is in flight
    EXPECT_EQ(layer()->interstitialRequests(), 4);
    EXPECT_EQ(layer()->rewardedRequests(), 4);
    Calls calls;
    EXPECT_FALSE(m->TryShowRewardedVideo(calls.Success(), calls.Fail()));
    // Both objects go before the next block, which needs a layer that reads the new settings and
    // counts its requests from zero.
    engine::Object::DestroyImmediate(layer()->gameObject());
    engine::Object::DestroyImmediate(m->gameObject());
  }
  {
    // The value is the text "true", not a JSON boolean, and must work just the same.
    UseSettings(R"({"ads": {"unavailable": "true"}})");
    AdManager* m = StartManager();
    Seconds(0.1f + 3 * delay);
    EXPECT_FALSE(m->InterstitialIsReady());
    EXPECT_FALSE(m->RewardedIsReady());
    EXPECT_FALSE(m->BannerIsReady());
    EXPECT_TRUE(m->isRewardedLoading);
    // Without an answer there is no failure to react to, so the first request stays the only one
    // and the loading flag stays set.
    EXPECT_EQ(layer()->interstitialRequests(), 1);
    EXPECT_EQ(layer()->rewardedRequests(), 1);
  }
}

TEST_F(AdManagerTest, ASwitchedOffServiceNeverStarts) {
  // The dotted key at the top level means the same as a nested "ads" object, which other tests
  // use.
  UseSettings(R"({"ads.enabled": false})");
  LogCapture log;
  AdManager* m = StartManager();
  Seconds(3.0f);
  EXPECT_FALSE(layer()->initialised());
  EXPECT_FALSE(log.Contains(LogLevel::Info, "[AdManager] InitAds()"));
  EXPECT_EQ(layer()->banner(), nullptr);
  EXPECT_FALSE(m->RewardedIsReady());
  // Asking for a banner from a service that never started must simply do nothing.
  m->ShowBanner();
  EXPECT_FALSE(layer()->bannerVisible());
}

TEST_F(AdManagerTest, TheConsentDialogComesBeforeTheFirstRequests) {
  struct Case {
    const char* setting;
    const char* line;
  };
  for (const Case c : {Case{"load", "OnConsentDialogLoadedEvent: dialog loaded"},
                       Case{"fail", "OnConsentDialogFailedEvent: no consent form for this region"}}) {
    SCOPED_TRACE(c.setting);
    world = std::make_unique<engine::World>();
    UseSettings(std::string(R"({"ads": {"consentDialog": ")") + c.setting + "\"}}");
    LogCapture log;
    AdManager* m = StartManager();
    // Without a dialog this wait is enough to reach InitAds, as the start-up test shows. Here the
    // dialog has to hold it back.
    Seconds(0.15f);
    EXPECT_FALSE(log.Contains(LogLevel::Info, "[AdManager] InitAds()"));
    Seconds(2 * AdLayerOptions{}.loadDelay + 0.1f);
    EXPECT_TRUE(log.Contains(LogLevel::Info, c.line));
    // InitAds must follow in both cases: a form that fails to load delays the adverts but does not
    // block them.
    EXPECT_TRUE(log.Contains(LogLevel::Info, "[AdManager] InitAds()"));
    if (std::string(c.setting) == "load") {
      EXPECT_TRUE(log.Contains(LogLevel::Info,
                               "OnConsentStatusChangedEvent: Unknown -> Granted, can collect personal info: true"));
    }
    Seconds(AdLayerOptions{}.loadDelay + 0.1f);
    EXPECT_TRUE(m->RewardedIsReady());
  }
}

TEST_F(AdManagerTest, TheLevelClearInterstitialFollowsTheRemoteFrequency) {
  struct Case {
    const char* remote;  // null: no fetch, the default of 3
    int level;
    bool loaded;
    bool shown;
  };
  // An advert is due when the level is a multiple of the frequency: 6 is a multiple of 3 and 7 is
  // not, 10 is a multiple of 5 and 6 is not. A frequency of 0 makes level 7 due as well and must
  // not end in a division by zero. Rows with nothing loaded expect no advert even when one is due.
  const Case cases[] = {
      {nullptr, 6, true, true},
      {nullptr, 7, true, false},
      {R"({"show_interstitial_value": 3})", 6, true, true},
      {R"({"show_interstitial_value": 3})", 7, true, false},
      {R"({"show_interstitial_value": 3})", 6, false, false},
      {R"({"show_interstitial_value": 0})", 7, true, true},
      {R"({"show_interstitial_value": 0})", 1, false, false},
      {R"({"show_interstitial_value": 5})", 10, true, true},
      {R"({"show_interstitial_value": 5})", 6, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.remote ? c.remote : "default") + " level " + std::to_string(c.level));
    world = std::make_unique<engine::World>();
    // The remote values live outside the world, so a new world does not clear them. Without these
    // two resets a row would see the frequency of the row before.
    engine::RemoteConfigService::Instance().Reset();
    Korvane::Singleton<RemoteConfig>::Destroy();
    if (c.remote) UseRemote(c.remote);
    UseSettings(c.loaded ? "{}" : R"({"ads.unavailable": true})");
    AdManager* m = ReadyManager();
    int next = 0;
    m->ShowInterstitialThen(c.level, [&] { ++next; });
    Frames(1);
    EXPECT_EQ(layer()->showingInterstitial(), c.shown);
    // The continuation runs exactly once in each row: without an advert it has run by now,
    // otherwise it waits for the close.
    EXPECT_EQ(next, c.shown ? 0 : 1);
    if (!c.shown) continue;
    TapClose();
    EXPECT_FALSE(layer()->showingInterstitial());
    EXPECT_EQ(next, 1);
    EXPECT_FALSE(m->OnInterstitialVideoDismissed);
    EXPECT_TRUE(m->isInterstitialLoading);  // the next one is requested at dismissal
    Seconds(AdLayerOptions{}.loadDelay + 0.1f);
    EXPECT_TRUE(m->InterstitialIsReady());
    // The next interstitial has loaded meanwhile, and that must not run the continuation a second
    // time.
    EXPECT_EQ(next, 1);
  }
}

TEST_F(AdManagerTest, ReviewModeShowsNothingAndSucceedsAtOnce) {
  UseRemote(R"({"is_review": true})");
  AdManager* m = ReadyManager();
  ASSERT_TRUE(AdManager::IsReview());
  Calls calls;
  // Success is reported before this call returns, so the counts can be checked without running a
  // frame.
  EXPECT_TRUE(m->TryShowRewardedVideo(calls.Success(), calls.Fail()));
  EXPECT_EQ(calls.success, 1);
  EXPECT_EQ(calls.fail, 0);
  EXPECT_TRUE(m->OnRewardedVideoSuccess);  // a show in review mode leaves the callbacks set
  EXPECT_FALSE(layer()->showingRewarded());
  EXPECT_TRUE(m->RewardedIsReady());  // nothing was used up

  int next = 0;
  // Level 6 would be due at the default frequency of 3 and an interstitial is loaded, so only
  // review mode keeps it away.
  m->ShowInterstitialThen(6, [&] { ++next; });
  EXPECT_EQ(next, 1);
  EXPECT_FALSE(layer()->showingInterstitial());

  m->ShowBanner();
  EXPECT_FALSE(layer()->bannerVisible());
  Frames(2);
  EXPECT_EQ(layer()->panel(), nullptr);
}

TEST_F(AdManagerTest, TheAdvertLayerAndItsStateOutliveSceneLoads) {
  AdManager* m = ReadyManager();
  m->ShowBanner();
  // The builder accepts the scene but creates nothing, so whatever is still there after the load
  // was carried over from before it.
  world->SetSceneBuilder([](engine::World&, const std::string&) { return true; });
  world->LoadSceneImmediate("Main");
  Frames(1);
  ASSERT_EQ(AdManager::Peek(), m);
  ASSERT_NE(layer(), nullptr);
  EXPECT_TRUE(layer()->bannerVisible());
  EXPECT_TRUE(m->RewardedIsReady());
  // Still subscribed: a video after the load pays as before.
  Calls calls;
  ASSERT_TRUE(m->TryShowRewardedVideo(calls.Success(), calls.Fail()));
  Seconds(AdLayerOptions{}.videoSeconds + 0.1f);
  layer()->panel()->Close();
  EXPECT_EQ(calls.success, 1);
}

TEST_F(AdManagerTest, UnreadableLayerSettingsFallBackWithOneWarningEach) {
  // Three values cannot be used: a word for a number, a word for a flag and an unknown dialog
  // mode. The valid 3 for videoSeconds must survive beside them, so one bad entry does not reset
  // the rest.
  UseSettings(R"({"ads": {"loadDelay": "soon", "videoSeconds": 3, "failLoads": "maybe", "consentDialog": "ask"}})");
  LogCapture log;
  AdLayerOptions o = AdLayerOptions::FromSettings();
  EXPECT_FLOAT_EQ(o.loadDelay, AdLayerOptions{}.loadDelay);
  EXPECT_FLOAT_EQ(o.videoSeconds, 3.0f);
  EXPECT_FALSE(o.failLoads);
  EXPECT_EQ(o.consentDialog, "none");
  EXPECT_EQ(log.Count(LogLevel::Warning), 3);
  EXPECT_TRUE(log.ContainsSubstring(LogLevel::Warning, "\"ads.loadDelay\""));
}

TEST_F(AdManagerTest, PlacementNamesLiveUnderTheManagersNode) {
  auto* k = Korvane::KorvaneAdManager::Instance();
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(k->transform()->parent()->gameObject()->name(), "Managers");
  EXPECT_STREQ(Korvane::KorvaneAdManager::GetCrashKey, "Crashed");
  EXPECT_STREQ(Korvane::KorvaneAdManager::GetChangeCarKey, "ChangeCar");
}

}  // namespace
