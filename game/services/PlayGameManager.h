#pragma once
// Reports to the game service: the best score to its leaderboard and one-time achievements for
// reached levels, scores and car counts. Sign-in happens at the first report of a run; a failed
// sign-in or report only logs, and the record is tried again at the next matching report.

#include <functional>
#include <string>
#include <vector>

#include "game/config/ConfigGoogleplayTaskItem.h"
#include "game/config/ConfigTable.h"
#include "game/core/SingletonMono.h"
#include "game/services/GameServicePlatform.h"

class PlayGameManager : public Korvane::SingletonMono<PlayGameManager> {
 public:
  static constexpr const char* STORAGE_COMPLETED_TASK = "PLAYGAMEMANAGER.STORAGE_COMPLETED_TASK";
  static constexpr int kLevelType = 208;
  static constexpr int kHighScoreType = 202;
  static constexpr int kOwnCarType = 209;

  bool IsGlobalScope() const override { return true; }
  void OnDestroy() override;

  /// Calls back once signed in; a failed sign-in drops the callback (and calls `onFail`, if given).
  void checkAuthenticate(std::function<void()> callback, std::function<void()> onFail = {});
  void ReportScore(long long score, const std::string& rankName);
  void ReportHighScore(int highScore);
  void ShowLeaderBoard();
  void LevelClear(int newLevel);
  void HighScore(int newScore);
  void OwnCar(int newAmount);
  void ReportProgress(int type, int value);

  /// The platform reports go to; the local service unless replaced (tests, a real client).
  GameServicePlatform* platform() const { return platform_; }
  void UsePlatform(GameServicePlatform* platform) { platform_ = platform; }

  /// The identifier of the best-score leaderboard (setting "gameServices.leaderboard").
  static std::string BestScoreLeaderboard();

  std::vector<int> completedTasks;
  std::vector<ConfigTable<ConfigGoogleplayTaskItem>::Item> configItems;
  bool isAuthenticated = false;

 protected:
  void OnAwake() override;

 private:
  void StoreCompleted();
  GameServicePlatform* platform_ = nullptr;
};
