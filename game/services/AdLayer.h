#pragma once
// Our own advert layer in place of a mediation network: adverts "load" after a short delay and
// play as full-screen panels on the canvas "UIAdCanvas", drawn above every other canvas and kept
// through scene loads; the banner is a strip along the bottom of the screen. Settings (read when
// the layer is made) make it fail, go unanswered or stay switched off, so that every path of the
// game's advert code can be driven:
//
//   ads.enabled        "false": the service never initialises (no adverts at all)
//   ads.unavailable    "true": requests are taken but never answered (no fill)
//   ads.failLoads      "true": every load fails after the delay
//   ads.loadDelay      seconds before a load answers (default 1)
//   ads.videoSeconds   length of a rewarded video (default 5)
//   ads.consentDialog  "none" (default), "load" or "fail": what the consent query does

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Script.h"
#include "game/services/AdMediation.h"
#include "game/services/AdPanel.h"
#include "game/services/ServiceLayer.h"

struct AdLayerOptions : ServiceSwitches {
  bool failLoads = false;
  float loadDelay = 1.0f;
  float videoSeconds = 5.0f;
  std::string consentDialog = "none";
  float bannerRefreshSeconds = 30.0f;

  static AdLayerOptions FromSettings();
};

class AdLayer : public engine::Script<AdLayer>, public AdMediation, public ServiceLayer<AdLayer> {
 public:
  static constexpr const char* kCanvasName = "UIAdCanvas";
  static constexpr float kCanvasDepth = 5.0f;
  static constexpr const char* kRewardedTemplate = "UI/Ads/AdRewarded";
  static constexpr const char* kInterstitialTemplate = "UI/Ads/AdInterstitial";
  static constexpr const char* kBannerTemplate = "UI/Ads/AdBanner";
  /// Time between the initialise call and its answer.
  static constexpr float kInitialiseSeconds = 0.1f;

  AdLayerOptions options;

  void Initialize(const AdMediationConfig& config) override;
  void LoadBannerPlugin(const std::string& unit) override;
  void LoadInterstitialPlugin(const std::string& unit) override;
  void LoadRewardedVideoPlugin(const std::string& unit) override;
  void RequestInterstitial(const std::string& unit) override;
  void ShowInterstitial(const std::string& unit) override;
  void RequestRewardedVideo(const std::string& unit, const RewardedVideoRequest& request) override;
  bool HasRewardedVideo(const std::string& unit) const override;
  void ShowRewardedVideo(const std::string& unit) override;
  void CreateBanner(const std::string& unit, BannerPosition position) override;
  void ShowBanner(const std::string& unit) override;
  void HideBanner(const std::string& unit) override;
  bool ShouldShowConsentDialog() const override;
  void LoadConsentDialog() override;
  bool CanCollectPersonalInfo() const override { return consent_ == AdConsentStatus::Granted; }

  void Update() override;
  void OnDestroy() override;

  // What is on screen.
  AdPanel* panel() const { return panel_.get(); }
  bool showingRewarded() const { return panel_ && panelIsVideo_; }
  bool showingInterstitial() const { return panel_ && !panelIsVideo_; }
  engine::GameObject* banner() const { return banner_.get(); }
  bool bannerVisible() const;
  bool initialised() const { return initialised_; }
  /// Loads asked for so far, per format (a retry counts again).
  int interstitialRequests() const { return interstitial_.requests; }
  int rewardedRequests() const { return rewarded_.requests; }

 private:
  struct Format {
    std::string unit;
    bool plugin = false;
    bool loading = false;
    bool loaded = false;
    int requests = 0;
  };

  /// Answers a load of one format after the delay, as the settings say.
  void Load(Format& format, const char* kind, engine::Event<std::string>& loaded,
            engine::Event<std::string, std::string>& failed);
  AdPanel* OpenPanel(const char* path, bool video);
  void ClosePanel();
  void RefreshBanner();
  void ApplyBanner();

  Format interstitial_, rewarded_, bannerFormat_;
  engine::Ref<AdPanel> panel_;
  bool panelIsVideo_ = false;
  std::string panelUnit_;
  double videoEndsAt_ = 0.0;
  bool rewardGiven_ = false;
  engine::Ref<engine::GameObject> banner_;
  bool bannerWanted_ = true;  // the service shows a banner as soon as it loads
  AdConsentStatus consent_ = AdConsentStatus::Unknown;
};
