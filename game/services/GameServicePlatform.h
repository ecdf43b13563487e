#pragma once
// The operations the game asks of an online game service. Answers may come later (a frame or
// seconds after the call) and always on the main thread.

#include <functional>
#include <string>

class GameServicePlatform {
 public:
  using Done = std::function<void(bool success)>;
  virtual ~GameServicePlatform() = default;

  virtual void Activate() = 0;
  virtual void SetDebugLog(bool on) = 0;
  virtual void Authenticate(Done done) = 0;
  virtual void ReportScore(long long score, const std::string& leaderboard, Done done) = 0;
  virtual void ReportProgress(const std::string& achievement, double percent, Done done) = 0;
  virtual void ShowLeaderboard(const std::string& leaderboard) = 0;
};
