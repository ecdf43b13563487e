#pragma once
// What the game needs of an ad-mediation service: banner, interstitial and rewarded-video
// plug-ins, a consent query, and the events they report. Every event is raised on the main
// thread, from the frame loop, never from inside the call that asked for it.

#include <string>

#include "engine/core/Event.h"

enum class AdConsentStatus { Unknown = 0, NotApplicable = 1, Granted = 2, Denied = 3 };

struct AdMediationConfig {
  std::string adUnitId;
  bool debugLog = false;
};

/// A rewarded-video request: no keywords, no location (99999 means unknown), no custom id.
struct RewardedVideoRequest {
  double latitude = 99999.0;
  double longitude = 99999.0;
  std::string customId;
};

enum class BannerPosition { BottomCenter = 0, TopCenter = 1 };

class AdMediation {
 public:
  virtual ~AdMediation() = default;

  virtual void Initialize(const AdMediationConfig& config) = 0;
  virtual void LoadBannerPlugin(const std::string& unit) = 0;
  virtual void LoadInterstitialPlugin(const std::string& unit) = 0;
  virtual void LoadRewardedVideoPlugin(const std::string& unit) = 0;

  virtual void RequestInterstitial(const std::string& unit) = 0;
  virtual void ShowInterstitial(const std::string& unit) = 0;

  virtual void RequestRewardedVideo(const std::string& unit, const RewardedVideoRequest& request) = 0;
  virtual bool HasRewardedVideo(const std::string& unit) const = 0;
  virtual void ShowRewardedVideo(const std::string& unit) = 0;

  virtual void CreateBanner(const std::string& unit, BannerPosition position) = 0;
  virtual void ShowBanner(const std::string& unit) = 0;
  virtual void HideBanner(const std::string& unit) = 0;

  virtual bool ShouldShowConsentDialog() const = 0;
  virtual void LoadConsentDialog() = 0;
  virtual bool CanCollectPersonalInfo() const = 0;

  struct Events {
    engine::Event<std::string> OnSdkInitializedEvent;
    engine::Event<AdConsentStatus, AdConsentStatus> OnConsentStatusChangedEvent;
    engine::Event<> OnConsentDialogLoadedEvent;
    engine::Event<std::string> OnConsentDialogFailedEvent;
    engine::Event<> OnConsentDialogShownEvent;
    engine::Event<std::string> OnBannerLoadedEvent;
    engine::Event<std::string, std::string> OnBannerFailedEvent;
    engine::Event<std::string> OnInterstitialLoadedEvent;
    engine::Event<std::string, std::string> OnInterstitialFailedEvent;
    engine::Event<std::string> OnInterstitialDismissedEvent;
    engine::Event<std::string> OnRewardedVideoLoadedEvent;
    engine::Event<std::string, std::string> OnRewardedVideoFailedEvent;
    engine::Event<std::string, std::string> OnRewardedVideoFailedToPlayEvent;
    engine::Event<std::string, std::string, float> OnRewardedVideoReceivedRewardEvent;
    engine::Event<std::string> OnRewardedVideoClosedEvent;
  };
  Events events;
};

const char* ToString(AdConsentStatus status);
