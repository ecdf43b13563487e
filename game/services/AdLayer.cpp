/*
 * Acts out an advert service inside the game, with timed steps and template panels in place of
 * real adverts. Initialize must finish and a format's plug-in must be marked before a request can
 * load anything. A loaded advert is used up by showing it, and the panel's close callback leads to
 * the closing event. Results reach the game through the events object, mostly from delayed steps
 * that Update runs when due. Settings choose the delays and can make loads fail or go unanswered.
 */
#include "game/services/AdLayer.h"

#include <algorithm>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Time.h"
#include "engine/ui/RectTransform.h"
#include "game/persistence/Settings.h"
#include "game/services/ServiceOptions.h"

CROSSWAY_REGISTER_COMPONENT(AdLayer);

const char* ToString(AdConsentStatus status) {
  switch (status) {
    case AdConsentStatus::Unknown: return "Unknown";
    case AdConsentStatus::NotApplicable: return "NotApplicable";
    case AdConsentStatus::Granted: return "Granted";
    case AdConsentStatus::Denied: return "Denied";
  }
  return "Unknown";
}

namespace {

using service_options::Flag;
using service_options::Seconds;

// Unscaled time keeps delays and the video countdown running while the game's time scale is zero.
double Now() { return engine::Time::unscaledTimeAsDouble(); }

}  // namespace

AdLayerOptions AdLayerOptions::FromSettings() {
  AdLayerOptions o;
  o.Read("ads");
  // The current value is passed as the fallback for each setting.
  o.failLoads = Flag("ads.failLoads", o.failLoads);
  o.loadDelay = Seconds("ads.loadDelay", o.loadDelay);
  o.videoSeconds = Seconds("ads.videoSeconds", o.videoSeconds);
  std::string consent = Settings::Get("ads.consentDialog", "none");
  if (consent != "none" && consent != "load" && consent != "fail") {
    engine::Log::Warning("settings: \"ads.consentDialog\" is not none, load or fail; using none");
    consent = "none";
  }
  o.consentDialog = consent;
  return o;
}

void AdLayer::OnDestroy() { Forget(this); }

void AdLayer::Update() {
  steps_.RunDue();
  const double now = Now();

  // The reward is given once per video, and only if the panel is still open at the deadline. With
  // a 5 second video opened at 100, a frame at 103 shows 2 left and the first frame at or after
  // 105 pays.
  if (panel_ && panelIsVideo_ && !rewardGiven_) {
    const float left = static_cast<float>(videoEndsAt_ - now);
    if (left <= 0.0f) {
      rewardGiven_ = true;
      panel_->ShowRewarded();
      events.OnRewardedVideoReceivedRewardEvent.Invoke(panelUnit_, "Reward", 1.0f);
    } else {
      panel_->ShowRemaining(left, options.videoSeconds);
    }
  }
}

// Start-up.

void AdLayer::Initialize(const AdMediationConfig& config) {
  if (!options.enabled) {
    engine::Log::Info("ad layer: switched off by the setting ads.enabled");
    return;
  }
  if (initialised_) return;
  // The unit is copied into the step because the config reference may no longer be valid when it
  // runs. Until then initialised_ stays false and requests are refused.
  After(kInitialiseSeconds, [this, unit = config.adUnitId] {
    initialised_ = true;
    events.OnSdkInitializedEvent.Invoke(unit);
  });
}

void AdLayer::LoadBannerPlugin(const std::string& unit) {
  bannerFormat_.unit = unit;
  bannerFormat_.plugin = true;
}

void AdLayer::LoadInterstitialPlugin(const std::string& unit) {
  interstitial_.unit = unit;
  interstitial_.plugin = true;
}

void AdLayer::LoadRewardedVideoPlugin(const std::string& unit) {
  rewarded_.unit = unit;
  rewarded_.plugin = true;
}

bool AdLayer::ShouldShowConsentDialog() const {
  // Any settled answer ends the need for the dialog; a failed form leaves the status Unknown, so
  // this stays true.
  return initialised_ && options.consentDialog != "none" && consent_ == AdConsentStatus::Unknown;
}

void AdLayer::LoadConsentDialog() {
  if (!initialised_) return;
  // Consent takes two delays in a row: with loadDelay at 1, the form loads after 1 second and
  // consent is granted after about 2.
  After(options.loadDelay, [this] {
    if (options.consentDialog == "fail") {
      events.OnConsentDialogFailedEvent.Invoke("no consent form for this region");
      return;
    }
    events.OnConsentDialogLoadedEvent.Invoke();
    // Nobody here answers the form: the layer settles on consent, as a player pressing
    // "accept" would, a moment after it loaded.
    After(options.loadDelay, [this] {
      AdConsentStatus old = consent_;
      consent_ = AdConsentStatus::Granted;
      events.OnConsentStatusChangedEvent.Invoke(old, consent_);
    });
  });
}

// Loading.

void AdLayer::Load(Format& format, const char* kind, engine::Event<std::string>& loaded,
                   engine::Event<std::string, std::string>& failed) {
  // Refused and duplicate requests are counted too.
  ++format.requests;
  if (!initialised_ || !format.plugin) {
    std::string why = !initialised_ ? "the service is not initialised" : "its plug-in is not loaded";
    // The failure arrives from a later step, not inside the caller's own request. The event is
    // held by reference and belongs to this layer, while the unit and reason are copied.
    After(options.loadDelay, [&failed, unit = format.unit, why] { failed.Invoke(unit, why); });
    engine::Log::Warning(std::string("ad layer: ") + kind + " requested while " + why);
    return;
  }
  // One advert per format at a time: a repeated request raises no event of its own.
  if (format.loading || format.loaded) return;
  format.loading = true;
  // The loading mark stays set, so further requests for this format stop at the check above.
  if (options.unavailable) return;  // no fill: the request is never answered
  After(options.loadDelay, [this, &format, &loaded, &failed] {
    // Cleared on failure as well, so that the game can request again.
    format.loading = false;
    if (options.failLoads) {
      failed.Invoke(format.unit, "no fill");
      return;
    }
    format.loaded = true;
    loaded.Invoke(format.unit);
  });
}

void AdLayer::RequestInterstitial(const std::string&) {
  Load(interstitial_, "an interstitial", events.OnInterstitialLoadedEvent, events.OnInterstitialFailedEvent);
}

void AdLayer::RequestRewardedVideo(const std::string&, const RewardedVideoRequest&) {
  Load(rewarded_, "a rewarded video", events.OnRewardedVideoLoadedEvent, events.OnRewardedVideoFailedEvent);
}

// An open panel of either kind hides a loaded video, matching the test in ShowRewardedVideo.
bool AdLayer::HasRewardedVideo(const std::string&) const { return rewarded_.loaded && !panel_; }

// Showing.

AdPanel* AdLayer::OpenPanel(const char* path, bool video) {
  const engine::GameObject* asset = engine::Assets::LoadTemplate(path);
  if (!asset) {
    engine::Log::Error(std::string("ad layer: no advert template \"") + path + "\"");
    return nullptr;
  }
  engine::GameObject* go = engine::Object::Instantiate(asset, gameObject()->transform(), false);
  go->transform()->setLocalScale({1.0f, 1.0f, 1.0f});
  auto* panel = go->GetComponent<AdPanel>();
  if (!panel) {
    engine::Log::Error(std::string("ad layer: the template \"") + path + "\" has no AdPanel");
    // The instance is removed before returning, and panel_ is left unset, so a bad template does
    // not block later adverts.
    engine::Object::Destroy(go);
    return nullptr;
  }
  panel_ = panel;
  panelIsVideo_ = video;
  panel->onClose.Add([this] { ClosePanel(); });
  return panel;
}

void AdLayer::ShowInterstitial(const std::string&) {
  if (panel_ || !interstitial_.loaded) {
    engine::Log::Warning("ad layer: no interstitial to show");
    return;
  }
  // The advert is spent even when its panel fails to open; another show needs a new request.
  interstitial_.loaded = false;
  if (!OpenPanel(kInterstitialTemplate, false)) return;
  panelUnit_ = interstitial_.unit;
}

void AdLayer::ShowRewardedVideo(const std::string&) {
  if (panel_ || !rewarded_.loaded) {
    After(0.0, [this] { events.OnRewardedVideoFailedToPlayEvent.Invoke(rewarded_.unit, "no video loaded"); });
    return;
  }
  rewarded_.loaded = false;
  AdPanel* panel = OpenPanel(kRewardedTemplate, true);
  if (!panel) {
    After(0.0, [this] { events.OnRewardedVideoFailedToPlayEvent.Invoke(rewarded_.unit, "no player"); });
    return;
  }
  panelUnit_ = rewarded_.unit;
  rewardGiven_ = false;
  videoEndsAt_ = Now() + options.videoSeconds;
  // Fills in the countdown at once, before the next Update refreshes it.
  panel->ShowRemaining(options.videoSeconds, options.videoSeconds);
}

void AdLayer::ClosePanel() {
  if (!panel_) return;
  engine::Object::Destroy(panel_->gameObject());
  // The kind and unit are copied and panel_ cleared before the event, so a handler can open the
  // next advert straight away. A video closed early raises the closed event without a reward
  // event.
  const bool video = panelIsVideo_;
  const std::string unit = panelUnit_;
  panel_ = nullptr;
  if (video)
    events.OnRewardedVideoClosedEvent.Invoke(unit);
  else
    events.OnInterstitialDismissedEvent.Invoke(unit);
}

// The banner.

void AdLayer::CreateBanner(const std::string&, BannerPosition position) {
  // The banner object is made once; later calls keep it where it is, whatever position they pass.
  if (!banner_) {
    const engine::GameObject* asset = engine::Assets::LoadTemplate(kBannerTemplate);
    if (!asset) {
      engine::Log::Error(std::string("ad layer: no advert template \"") + kBannerTemplate + "\"");
      return;
    }
    banner_ = engine::Object::Instantiate(asset, gameObject()->transform(), false);
    if (auto* rt = banner_->GetComponent<engine::ui::RectTransform>(); rt && position == BannerPosition::TopCenter) {
      // Anchors and pivot at (0.5, 1) hang the banner from the middle of the top edge. Other
      // positions keep the template's layout.
      rt->setAnchorMin({0.5f, 1.0f});
      rt->setAnchorMax({0.5f, 1.0f});
      rt->setPivot({0.5f, 1.0f});
    }
  }
  ApplyBanner();
  ++bannerFormat_.requests;
  // A call made too early still creates the object, but it stays hidden until a later call loads
  // it.
  if (!initialised_ || !bannerFormat_.plugin || bannerFormat_.loading || options.unavailable) return;
  bannerFormat_.loading = true;
  After(options.loadDelay, [this] {
    bannerFormat_.loading = false;
    if (options.failLoads) {
      events.OnBannerFailedEvent.Invoke(bannerFormat_.unit, "no fill");
      return;
    }
    // Only the first successful load starts the refresh chain, or each further load would add
    // another one.
    const bool first = !bannerFormat_.loaded;
    bannerFormat_.loaded = true;
    ApplyBanner();
    events.OnBannerLoadedEvent.Invoke(bannerFormat_.unit);
    if (first && options.bannerRefreshSeconds > 0.0f) After(options.bannerRefreshSeconds, [this] { RefreshBanner(); });
  });
}

void AdLayer::RefreshBanner() {
  // The chain ends here once the banner is gone; otherwise each refresh queues the next.
  if (!banner_) return;
  events.OnBannerLoadedEvent.Invoke(bannerFormat_.unit);
  After(options.bannerRefreshSeconds, [this] { RefreshBanner(); });
}

void AdLayer::ShowBanner(const std::string&) {
  bannerWanted_ = true;
  ApplyBanner();
}

void AdLayer::HideBanner(const std::string&) {
  bannerWanted_ = false;
  ApplyBanner();
}

void AdLayer::ApplyBanner() {
  // Loading and showing may come in either order; the banner appears once both hold.
  if (banner_) banner_->SetActive(bannerFormat_.loaded && bannerWanted_);
}

bool AdLayer::bannerVisible() const { return banner_ && banner_->activeInHierarchy(); }
