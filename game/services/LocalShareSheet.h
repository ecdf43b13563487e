#pragma once
// Our own sharing in place of a social network: a share sheet of ours shows the link and lets
// the player copy it to the clipboard (a success) or close the sheet (a cancel). Nothing leaves
// the machine. Settings (read when the sheet is made):
//
//   share.enabled   "false": the network never initialises, so sharing is not available
//   share.failing   "true": copying the link fails, and the share reports the error
//   share.delay     seconds before the start-up answers (default 0.2)

#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Script.h"
#include "game/services/SocialPlatform.h"

struct LocalShareOptions {
  bool enabled = true;
  bool failing = false;
  float delay = 0.2f;

  static LocalShareOptions FromSettings();
};

class LocalShareSheet : public engine::Script<LocalShareSheet>, public SocialPlatform {
 public:
  static constexpr const char* UI_SHARE_SHEET = "UI/Services/UIShareSheet";

  static LocalShareSheet* Instance();
  static LocalShareSheet* Peek() { return instance_.get(); }

  LocalShareOptions options;

  bool IsInitialized() const override { return initialized_; }
  void Init(std::function<void(bool success)> done) override;
  void ActivateApp() override { ++activations_; }
  void ShareLink(const std::string& contentUrl, const std::string& title, const std::string& description,
                 const std::string& photoUrl, std::function<void(const ShareResult&)> done) override;

  int activations() const { return activations_; }

  void Update() override;
  void OnDestroy() override;

 private:
  static inline engine::Ref<LocalShareSheet> instance_;
  bool initialized_ = false;
  int activations_ = 0;
  double initAt_ = -1.0;
  std::function<void(bool)> initDone_;
};
