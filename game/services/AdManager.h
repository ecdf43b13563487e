#pragma once
// Keeps one advert of each format loaded through the ad-mediation service, shows them on request
// and turns the service's events into the game's one-shot callbacks. Lives for the whole run.
// In review mode (the remote switch "is_review") no advert is shown and every show succeeds at
// once.

#include <functional>
#include <string>

#include "game/core/SingletonMono.h"
#include "game/services/AdMediation.h"

class AdManager : public Korvane::SingletonMono<AdManager> {
 public:
  using Callback = std::function<void()>;

  // Ad units (settings "ads.android.banner", "ads.android.interstitial", "ads.android.rewarded"
  // and the "ads.ios.*" ones, which are not used).
  std::string AndroidBannerAdUnit, AndroidInterstitialAdUnit, AndroidRewardVideoAdUnit;
  std::string iOSBannerAdUnit, iOSInterstitialAdUnit, iOSRewardVideoAdUnit;
  std::string bannerAdUnit, interstitialAdUnit, rewardedVideoAdUnit;

  bool isBannerIsReady = false;
  bool isInterstitialIsReady = false;
  bool isInterstitialLoading = false;
  bool isRewardedReady = false;
  bool isRewardedLoading = false;
  bool giveReward = false;

  Callback OnRewardedVideoSuccess;
  Callback OnRewardedVideoFail;
  Callback OnInterstitialVideoDismissed;

  bool IsGlobalScope() const override { return true; }
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;

  bool BannerIsReady() const { return isBannerIsReady; }
  bool InterstitialIsReady() const { return isInterstitialIsReady; }
  bool RewardedIsReady();

  void ShowRewardedVideo();
  void RequestRewardedVideo();
  bool GiveReward() const { return giveReward; }
  void RemoveReward() { giveReward = false; }
  void ClearRewardAdEvent();

  void ShowInterstitialVideo();
  void RequestInterstitialVideo();
  void ClearInterstitialAdEvent() { OnInterstitialVideoDismissed = nullptr; }

  void CreateBanner();
  void ShowBanner();
  void HideBanner();

  static bool IsReview();

  // The callers' rules, in one place.

  /// Whether the level-clear interstitial is due at this (already advanced) level: every level
  /// when "show_interstitial_value" is 0, else the levels that are multiples of it.
  static bool InterstitialDueAt(int currentLevel);
  /// The next-level step: shows a due and ready interstitial and goes on once it is dismissed,
  /// else goes on at once.
  void ShowInterstitialThen(int currentLevel, Callback next);
  /// Sets the two callbacks and shows a rewarded video; false (nothing set) when none is ready,
  /// so that the caller can say so. In review mode it always goes ahead and pays at once.
  bool TryShowRewardedVideo(Callback success, Callback fail);

  /// The service in use (our local advert layer).
  AdMediation& mediation();

 private:
  void InitAds();
  void OnSdkInitializedEvent(std::string unit);
  void OnConsentStatusChangedEvent(AdConsentStatus oldStatus, AdConsentStatus newStatus);
  void OnConsentDialogLoadedEvent();
  void OnConsentDialogFailedEvent(std::string error);
  void OnConsentDialogShownEvent();
  void OnBannerLoadedEvent(std::string unit);
  void OnBannerFailedEvent(std::string unit, std::string error);
  void OnInterstitialLoadedEvent(std::string unit);
  void OnInterstitialFailedEvent(std::string unit, std::string error);
  void OnInterstitialDismissedEvent(std::string unit);
  void OnRewardedVideoLoadedEvent(std::string unit);
  void OnRewardedVideoFailedEvent(std::string unit, std::string error);
  void OnRewardedVideoFailedToPlayEvent(std::string unit, std::string error);
  void OnRewardedVideoReceivedRewardEvent(std::string unit, std::string label, float amount);
  void OnRewardedVideoClosedEvent(std::string unit);

  AdMediation* subscribed_ = nullptr;
};
