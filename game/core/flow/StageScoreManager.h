#pragma once
// A record of how each stage went: how often it was started, failed and cleared, its best score
// and the fewest continues of a clear. Nothing in the game reads it back; it is kept for reports.
// Every call is safe at any time, with or without a store.

#include <string>

namespace Tessaly {

class StageScoreManager {
 public:
  struct Record {
    int starts = 0;
    int fails = 0;
    int successes = 0;
    int bestScore = 0;
    int fewestContinues = -1;  // -1 until the first clear
  };

  static StageScoreManager& Default();

  void StartStage(int stageId);
  void Fail(int stageId);
  void Success(int stageId, int score, int continueCount);

  Record Get(int stageId) const;

  /// The store key of one value of a stage ("STAGESCORE.12.FAIL").
  static std::string Key(int stageId, const char* what);
};

}  // namespace Tessaly
