#pragma once
// Our own game service in place of an online one: sign-in, leaderboards and achievements kept in
// the save on this machine. The leaderboard is a window of ours, an unlocked achievement shows a
// short toast. Settings (read when the service is made) make it slow, failing or silent, so that
// every path of the game's reporting code can be driven:
//
//   gameServices.enabled      "false": the service never answers at all (as if not installed)
//   gameServices.unavailable  "true": calls are taken but never answered
//   gameServices.failSignIn   "true": every sign-in fails
//   gameServices.failReports  "true": every score or achievement report fails
//   gameServices.delay        seconds before an answer (default 0.3)

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/scene/Script.h"
#include "game/services/DelayedSteps.h"
#include "game/services/GameServicePlatform.h"

struct LocalGameServiceOptions {
  bool enabled = true;
  bool unavailable = false;
  bool failSignIn = false;
  bool failReports = false;
  float delay = 0.3f;

  static LocalGameServiceOptions FromSettings();
};

class LocalGameService : public engine::Script<LocalGameService>, public GameServicePlatform {
 public:
  static constexpr const char* SCORES_KEY = "LOCALGAMESERVICE.SCORES";
  static constexpr const char* ACHIEVEMENTS_KEY = "LOCALGAMESERVICE.ACHIEVEMENTS";
  static constexpr const char* UI_LEADERBOARD = "UI/Services/UILeaderboard";
  static constexpr const char* UI_TOAST = "UI/Services/AchievementToast";
  static constexpr size_t kScoresKept = 10;

  /// The service of this world, made on first use with the options of the settings.
  static LocalGameService* Instance();
  static LocalGameService* Peek() { return instance_.get(); }

  LocalGameServiceOptions options;

  void Activate() override;
  void SetDebugLog(bool on) override { debugLog_ = on; }
  void Authenticate(Done done) override;
  void ReportScore(long long score, const std::string& leaderboard, Done done) override;
  void ReportProgress(const std::string& achievement, double percent, Done done) override;
  void ShowLeaderboard(const std::string& leaderboard) override;

  /// A leaderboard's recorded scores, best first.
  static std::vector<long long> Scores(const std::string& leaderboard);
  /// The achievements reported complete, with their progress in percent.
  static std::map<std::string, double> Achievements();

  bool signedIn() const { return signedIn_; }
  int signInAttempts() const { return signInAttempts_; }

  void Update() override;
  void OnDestroy() override;

 private:
  void After(std::function<void()> run);
  void ShowToast(const std::string& achievement);

  static inline engine::Ref<LocalGameService> instance_;
  DelayedSteps steps_;
  bool activated_ = false;
  bool debugLog_ = false;
  bool signedIn_ = false;
  int signInAttempts_ = 0;
};
