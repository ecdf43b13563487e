/*
 * Drives the advert service through events: OnEnable subscribes, Start names the ad units and
 * initialises the service, and the answer leads, directly or by way of the consent dialog, to
 * InitAds, which asks for all three formats. After that, interstitials and rewarded videos keep
 * themselves stocked, since a failed load or a closed advert asks for the next one. A show method
 * only starts an advert; the caller's callback runs later, from the dismissed or closed event,
 * except in review mode, where it runs inside the call. The loading flags keep requests from
 * overlapping.
 */
#include "game/services/AdManager.h"

#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/config/RemoteConfig.h"
#include "game/config/RemoteConfigKey.h"
#include "game/core/AppConst.h"
#include "game/persistence/Settings.h"
#include "game/services/AdLayer.h"

CROSSWAY_REGISTER_COMPONENT(AdManager);

using engine::Log;

AdMediation& AdManager::mediation() { return *AdLayer::Instance(); }

bool AdManager::IsReview() {
  return Korvane::Singleton<RemoteConfig>::Instance()->GetBoolean(RemoteConfigKey::IsReview, false);
}

void AdManager::OnEnable() {
  AdMediation& m = mediation();
  // Enabling again with the same layer must add nothing, or every event would be handled twice.
  if (subscribed_ == &m) return;
  subscribed_ = &m;
  auto& e = m.events;
  e.OnSdkInitializedEvent.Add(this, &AdManager::OnSdkInitializedEvent);
  e.OnConsentStatusChangedEvent.Add(this, &AdManager::OnConsentStatusChangedEvent);
  e.OnConsentDialogLoadedEvent.Add(this, &AdManager::OnConsentDialogLoadedEvent);
  e.OnConsentDialogFailedEvent.Add(this, &AdManager::OnConsentDialogFailedEvent);
  e.OnConsentDialogShownEvent.Add(this, &AdManager::OnConsentDialogShownEvent);
  e.OnBannerLoadedEvent.Add(this, &AdManager::OnBannerLoadedEvent);
  e.OnBannerFailedEvent.Add(this, &AdManager::OnBannerFailedEvent);
  e.OnInterstitialLoadedEvent.Add(this, &AdManager::OnInterstitialLoadedEvent);
  e.OnInterstitialFailedEvent.Add(this, &AdManager::OnInterstitialFailedEvent);
  e.OnInterstitialDismissedEvent.Add(this, &AdManager::OnInterstitialDismissedEvent);
  e.OnRewardedVideoLoadedEvent.Add(this, &AdManager::OnRewardedVideoLoadedEvent);
  e.OnRewardedVideoFailedEvent.Add(this, &AdManager::OnRewardedVideoFailedEvent);
  e.OnRewardedVideoFailedToPlayEvent.Add(this, &AdManager::OnRewardedVideoFailedToPlayEvent);
  e.OnRewardedVideoReceivedRewardEvent.Add(this, &AdManager::OnRewardedVideoReceivedRewardEvent);
  e.OnRewardedVideoClosedEvent.Add(this, &AdManager::OnRewardedVideoClosedEvent);
}

// Goes through Peek because mediation() dereferences the layer without a test. The removals mirror
// the list in OnEnable, so an event added there needs its line here too.
void AdManager::OnDisable() {
  // The layer may already be gone when the whole world shuts down.
  if (AdLayer* layer = AdLayer::Peek(); layer && subscribed_ == layer) {
    auto& e = layer->events;
    e.OnSdkInitializedEvent.RemoveAll(this);
    e.OnConsentStatusChangedEvent.RemoveAll(this);
    e.OnConsentDialogLoadedEvent.RemoveAll(this);
    e.OnConsentDialogFailedEvent.RemoveAll(this);
    e.OnConsentDialogShownEvent.RemoveAll(this);
    e.OnBannerLoadedEvent.RemoveAll(this);
    e.OnBannerFailedEvent.RemoveAll(this);
    e.OnInterstitialLoadedEvent.RemoveAll(this);
    e.OnInterstitialFailedEvent.RemoveAll(this);
    e.OnInterstitialDismissedEvent.RemoveAll(this);
    e.OnRewardedVideoLoadedEvent.RemoveAll(this);
    e.OnRewardedVideoFailedEvent.RemoveAll(this);
    e.OnRewardedVideoFailedToPlayEvent.RemoveAll(this);
    e.OnRewardedVideoReceivedRewardEvent.RemoveAll(this);
    e.OnRewardedVideoClosedEvent.RemoveAll(this);
  }
  subscribed_ = nullptr;
}

void AdManager::Start() {
  AndroidBannerAdUnit = Settings::Get("ads.android.banner", "crossway-android-banner");
  AndroidInterstitialAdUnit = Settings::Get("ads.android.interstitial", "crossway-android-interstitial");
  AndroidRewardVideoAdUnit = Settings::Get("ads.android.rewarded", "crossway-android-rewarded");
  iOSBannerAdUnit = Settings::Get("ads.ios.banner", "crossway-ios-banner");
  iOSInterstitialAdUnit = Settings::Get("ads.ios.interstitial", "crossway-ios-interstitial");
  iOSRewardVideoAdUnit = Settings::Get("ads.ios.rewarded", "crossway-ios-rewarded");

  // The rest of the class uses only these three names, so they must be set before the service is
  // called below.
  bannerAdUnit = AndroidBannerAdUnit;
  interstitialAdUnit = AndroidInterstitialAdUnit;
  rewardedVideoAdUnit = AndroidRewardVideoAdUnit;

  AdMediation& m = mediation();
  m.Initialize({.adUnitId = bannerAdUnit, .debugLog = true});
  m.LoadBannerPlugin(bannerAdUnit);
  m.LoadInterstitialPlugin(interstitialAdUnit);
  m.LoadRewardedVideoPlugin(rewardedVideoAdUnit);
}

// Start-up.

void AdManager::OnSdkInitializedEvent(std::string unit) {
  Log::Info("OnSdkInitializedEvent: " + unit);
  // When consent is needed, no advert is requested yet: InitAds waits for the status change or for
  // the dialog to fail.
  if (mediation().ShouldShowConsentDialog())
    mediation().LoadConsentDialog();
  else
    InitAds();
}

void AdManager::OnConsentStatusChangedEvent(AdConsentStatus oldStatus, AdConsentStatus newStatus) {
  Log::Info(std::string("OnConsentStatusChangedEvent: ") + ToString(oldStatus) + " -> " + ToString(newStatus) +
            ", can collect personal info: " + (mediation().CanCollectPersonalInfo() ? "true" : "false"));
  // Adverts start whatever the new status is, Denied included; here the answer only reaches the
  // log.
  InitAds();
}

void AdManager::OnConsentDialogLoadedEvent() { Log::Info("OnConsentDialogLoadedEvent: dialog loaded"); }

void AdManager::OnConsentDialogFailedEvent(std::string error) {
  Log::Info("OnConsentDialogFailedEvent: " + error);
  // No status change follows from a dialog that failed, so start-up goes on from here.
  InitAds();
}

void AdManager::OnConsentDialogShownEvent() { Log::Info("OnConsentDialogShownEvent: dialog shown"); }

void AdManager::InitAds() {
  RequestInterstitialVideo();
  RequestRewardedVideo();
  CreateBanner();
  Log::Info("[AdManager] InitAds()");
}

// Interstitial.

void AdManager::RequestInterstitialVideo() {
  // The loading flag stays up until the loaded or failed event, so calls in between send nothing.
  // Dropping the ready flag here is also what marks a dismissed advert as used up.
  if (!isInterstitialLoading) {
    isInterstitialIsReady = false;
    isInterstitialLoading = true;
    mediation().RequestInterstitial(interstitialAdUnit);
  }
  Log::Info("Interstitial Video Request");
}

void AdManager::OnInterstitialLoadedEvent(std::string unit) {
  Log::Info("OnInterstitialLoadedEvent: " + unit);
  isInterstitialIsReady = true;
  isInterstitialLoading = false;
}

void AdManager::OnInterstitialFailedEvent(std::string, std::string) {
  // The flag has to drop first, or the guard in RequestInterstitialVideo would swallow the retry.
  // Retries have no limit or pause of their own; the time the service takes to answer sets their
  // pace.
  isInterstitialLoading = false;
  RequestInterstitialVideo();
}

void AdManager::ShowInterstitialVideo() {
  if (IsReview()) {
    if (OnInterstitialVideoDismissed) OnInterstitialVideoDismissed();
    return;
  }
  if (isInterstitialIsReady) {
    isInterstitialLoading = false;
    mediation().ShowInterstitial(interstitialAdUnit);
    Log::Info("Interstitial Video Showing");
  } else {
    Log::Info("Interstitial Video is not exists. Requesting new one.");
    // A callback already set stays set and runs when a later interstitial is dismissed.
    // ShowInterstitialThen checks readiness beforehand, so its next step does not wait here.
    RequestInterstitialVideo();
  }
}

void AdManager::OnInterstitialDismissedEvent(std::string unit) {
  Log::Info("OnInterstitialDismissedEvent: " + unit);
  // Requested before the callback runs, so the next advert is already loading while the game goes
  // on, and the callback sees InterstitialIsReady() as false.
  RequestInterstitialVideo();
  // Cleared before the call: the step may set up the next advert.
  Callback done = std::move(OnInterstitialVideoDismissed);
  // A moved-from std::function may still hold something, so it is emptied explicitly.
  OnInterstitialVideoDismissed = nullptr;
  if (done) done();
}

bool AdManager::InterstitialDueAt(int currentLevel) {
  const int v = Korvane::Singleton<RemoteConfig>::Instance()->GetInt32(RemoteConfigKey::ShowInterstitialValue,
                                                                       AppConst::SHOW_INTERSTIAL_LEVEL);
  // Testing for 0 first also keeps the remainder from dividing by zero. With a value of 3, level 6
  // is due (6 % 3 = 0) and level 7 is not (7 % 3 = 1).
  return v == 0 || currentLevel % v == 0;
}

void AdManager::ShowInterstitialThen(int currentLevel, Callback next) {
  // Readiness does not matter in review mode, because ShowInterstitialVideo then calls back
  // without an advert. Otherwise a due level with nothing loaded moves on rather than holding the
  // player up.
  if (!InterstitialDueAt(currentLevel) || (!IsReview() && !InterstitialIsReady())) {
    if (next) next();
    return;
  }
  OnInterstitialVideoDismissed = std::move(next);
  ShowInterstitialVideo();
}

// Rewarded video.

bool AdManager::RewardedIsReady() { return mediation().HasRewardedVideo(rewardedVideoAdUnit); }

void AdManager::RequestRewardedVideo() {
  // Same guard as for interstitials: one request at a time, until the loaded or failed event
  // lowers the flag.
  if (!isRewardedLoading) {
    isRewardedLoading = true;
    mediation().RequestRewardedVideo(rewardedVideoAdUnit, RewardedVideoRequest{});
  }
  Log::Info("Rewarded Video Request");
}

void AdManager::OnRewardedVideoLoadedEvent(std::string unit) {
  isRewardedReady = true;
  isRewardedLoading = false;
  Log::Info("OnRewardedVideoLoadedEvent: " + unit);
  Log::Info(std::string("OnRewardedVideoLoadedEvent:  isRewardedReady ") + (isRewardedReady ? "True" : "False"));
}

void AdManager::OnRewardedVideoFailedEvent(std::string, std::string) {
  // Lowered before the retry, which would otherwise be skipped as already loading.
  isRewardedLoading = false;
  RequestRewardedVideo();
}

void AdManager::OnRewardedVideoFailedToPlayEvent(std::string, std::string) {}

void AdManager::ShowRewardedVideo() {
  if (IsReview()) {
    if (OnRewardedVideoSuccess) OnRewardedVideoSuccess();
    return;
  }
  // Asks the service itself rather than isRewardedReady, which only follows the load events.
  if (RewardedIsReady()) {
    isRewardedReady = false;
    isRewardedLoading = false;
    // Cleared before the video starts, so a reward left from an earlier one cannot pay for this
    // one.
    giveReward = false;
    mediation().ShowRewardedVideo(rewardedVideoAdUnit);
    Log::Info("Rewarded Video Showing");
  } else {
    Log::Info("Rewarded Video is not exists. Requesting new one.");
    RequestRewardedVideo();
  }
}

void AdManager::OnRewardedVideoReceivedRewardEvent(std::string unit, std::string label, float amount) {
  Log::Info("OnRewardedVideoReceivedRewardEvent: " + unit + " " + label + " " + std::to_string(amount));
  // Only noted here; the success callback waits for the closed event, when the video is off the
  // screen.
  giveReward = true;
}

void AdManager::OnRewardedVideoClosedEvent(std::string unit) {
  Log::Info("OnRewardedVideoClosedEvent: " + unit);
  RequestRewardedVideo();
  // Both callbacks move to locals and the members are cleared before either runs, so a callback
  // can call TryShowRewardedVideo and set a new pair without losing it. Exactly one of the two is
  // chosen: success if the reward event came before closing, else fail.
  Callback success = std::move(OnRewardedVideoSuccess);
  Callback fail = std::move(OnRewardedVideoFail);
  ClearRewardAdEvent();
  if (giveReward) {
    if (success) success();
  } else if (fail) {
    fail();
  }
}

void AdManager::ClearRewardAdEvent() {
  OnRewardedVideoSuccess = nullptr;
  OnRewardedVideoFail = nullptr;
}

bool AdManager::TryShowRewardedVideo(Callback success, Callback fail) {
  // Checked before anything is stored, so a refusal leaves callbacks set earlier untouched.
  if (!IsReview() && !RewardedIsReady()) return false;
  // The callbacks must be in place before the show, since review mode calls success from inside
  // it.
  OnRewardedVideoSuccess = std::move(success);
  OnRewardedVideoFail = std::move(fail);
  ShowRewardedVideo();
  return true;
}

// Banner.

void AdManager::CreateBanner() { mediation().CreateBanner(bannerAdUnit, BannerPosition::BottomCenter); }

void AdManager::OnBannerLoadedEvent(std::string) {
  // Only the first load counts. A later one must not hide a banner the game has since put on
  // screen.
  if (isBannerIsReady) return;
  // Set before HideBanner, which does nothing while this is false. The hiding is needed because
  // the service shows a banner as soon as it loads.
  isBannerIsReady = true;
  HideBanner();
}

void AdManager::OnBannerFailedEvent(std::string, std::string) {}

void AdManager::ShowBanner() {
  // A call before the banner has loaded is dropped, not remembered, so the caller has to ask
  // again.
  if (IsReview() || !isBannerIsReady) return;
  mediation().ShowBanner(bannerAdUnit);
}

void AdManager::HideBanner() {
  // Review mode is not tested, so a banner shown before the switch came on can still be hidden.
  if (!isBannerIsReady) return;
  mediation().HideBanner(bannerAdUnit);
}
