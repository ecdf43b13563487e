#pragma once
// Sharing for the windows that offer it: one share at a time through the social network, its end
// reported as a ShareState, and the one-hour cool-down of shares that pay a reward (kept in the
// encrypted store, so it survives restarts).
//
//   ShareManager::Instance()->Share([](ShareState s) { ... });

#include <cstdint>
#include <functional>

#include "game/core/Singleton.h"
#include "game/services/SocialPlatform.h"
#include "game/ui/result/UILevelClearWindow.h"

using ShareState = UILevelClearWindow::ShareState;

class ShareManager : public Korvane::Singleton<ShareManager> {
 public:
  static constexpr const char* SHARE_TIMESTAMP = "SHARE_TIMESTAMP";
  using ShareCallback = std::function<void(ShareState)>;

  void Share(ShareCallback shareCallback);
  /// Whether a rewarded share may be offered now: the network is ready and the last rewarded
  /// share is at least SHARE_COOLING_TIME old.
  bool CanUseShare() const;
  void UpdateShareTimestamp();

  /// How a finished share reads: a cancel wins over an error.
  static ShareState StateOf(const ShareResult& result);

  ShareCallback OnShareCallback;

 private:
  friend class Korvane::Singleton<ShareManager>;
  ShareManager();
  void OnShareComplete(const ShareResult& result);
};
