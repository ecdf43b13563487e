/*
 * Runs one share from request to result and keeps the cool-down of rewarded shares. The
 * constructor hooks the result windows up to this singleton, so their share calls work only once
 * it has been made. Share stores the callback, and OnShareComplete passes it the resulting state.
 * Finishing a share does not start the cool-down: that takes a separate call of
 * UpdateShareTimestamp, whose stamp CanUseShare reads.
 */
#include "game/services/ShareManager.h"

#include <string>

#include "game/core/AppConst.h"
#include "game/core/Utility.h"
#include "game/persistence/PlayerPrefsManager.h"
#include "game/services/FacebookController.h"
#include "game/ui/result/UIContinueWindow.h"

ShareManager::ShareManager() {
  UILevelClearWindow::shareStarter = [](UILevelClearWindow::ShareCallback callback) {
    ShareManager::Instance()->Share(std::move(callback));
  };
  UIContinueWindow::canUseShare = [] { return ShareManager::Instance()->CanUseShare(); };
  UIContinueWindow::updateShareTimestamp = [] { ShareManager::Instance()->UpdateShareTimestamp(); };
}

void ShareManager::Share(ShareCallback shareCallback) {
  OnShareCallback = std::move(shareCallback);
  FacebookController::Instance()->Share([](const ShareResult& result) { ShareManager::Instance()->OnShareComplete(result); });
}

ShareState ShareManager::StateOf(const ShareResult& result) {
  if (result.cancelled) return ShareState::Cancel;
  if (!result.error.empty()) return ShareState::Defeat;
  return ShareState::Success;
}

void ShareManager::OnShareComplete(const ShareResult& result) {
  // Taken out and cleared before the call, so a callback that starts another share does not have
  // its new callback wiped.
  auto callback = std::move(OnShareCallback);
  OnShareCallback = nullptr;
  if (callback) callback(StateOf(result));
}

bool ShareManager::CanUseShare() const {
  if (!FacebookController::Instance()->IsFacebookReady()) return false;
  const int64_t now = Utility::GetCurrentTimeStamp();
  // With no stamp stored, the last share counts as two cooling times ago, which passes the test
  // below.
  const std::string fallback = std::to_string(now - 2 * static_cast<int64_t>(AppConst::SHARE_COOLING_TIME));
  const std::string stored = PlayerPrefsManager::LoadEncryptedString(SHARE_TIMESTAMP, fallback);
  int64_t last = now - 2 * static_cast<int64_t>(AppConst::SHARE_COOLING_TIME);
  try {
    last = std::stoll(stored);
  } catch (const std::exception&) {
    // An unreadable stamp allows the share rather than locking it for good.
  }
  return now - last >= AppConst::SHARE_COOLING_TIME;
}

void ShareManager::UpdateShareTimestamp() {
  PlayerPrefsManager::SaveEncryptedString(SHARE_TIMESTAMP, std::to_string(Utility::GetCurrentTimeStamp()));
}
