/*
 * Keeps per-stage counters and bests as separate integers in the encrypted preferences. The shared
 * instance has no fields of its own: each call reads the stored value, works out the new one and
 * writes it back, so results do not depend on what was called before in this process.
 */
#include "game/core/flow/StageScoreManager.h"

#include <algorithm>

#include "game/persistence/PlayerPrefsManager.h"

namespace Tessaly {

namespace {
int Read(int stageId, const char* what, int fallback) {
  return PlayerPrefsManager::LoadEncryptedInt(StageScoreManager::Key(stageId, what), fallback);
}
void Write(int stageId, const char* what, int value) {
  PlayerPrefsManager::SaveEncryptedInt(StageScoreManager::Key(stageId, what), value);
}
// Counters stop at the largest int rather than wrapping into negatives.
int Bump(int v) { return v < 2147483647 ? v + 1 : v; }
}  // namespace

StageScoreManager& StageScoreManager::Default() {
  static StageScoreManager instance;
  return instance;
}

std::string StageScoreManager::Key(int stageId, const char* what) {
  return "STAGESCORE." + std::to_string(stageId) + "." + what;
}

void StageScoreManager::StartStage(int stageId) { Write(stageId, "START", Bump(Read(stageId, "START", 0))); }

void StageScoreManager::Fail(int stageId) { Write(stageId, "FAIL", Bump(Read(stageId, "FAIL", 0))); }

void StageScoreManager::Success(int stageId, int score, int continueCount) {
  Write(stageId, "SUCCESS", Bump(Read(stageId, "SUCCESS", 0)));
  // An absent best reads as 0, so a first clear with 0 points writes nothing.
  if (score > Read(stageId, "BEST", 0)) Write(stageId, "BEST", score);
  const int fewest = Read(stageId, "CONTINUES", -1);
  // Clamped so that a negative count cannot be stored and mistaken for the -1 that means no clear
  // yet. Clears with 2, 0 and 1 continues store 2, then 0, then leave 0.
  const int used = std::max(continueCount, 0);
  if (fewest < 0 || used < fewest) Write(stageId, "CONTINUES", used);
}

StageScoreManager::Record StageScoreManager::Get(int stageId) const {
  Record r;
  r.starts = Read(stageId, "START", 0);
  r.fails = Read(stageId, "FAIL", 0);
  r.successes = Read(stageId, "SUCCESS", 0);
  r.bestScore = Read(stageId, "BEST", 0);
  r.fewestContinues = Read(stageId, "CONTINUES", -1);
  return r;
}

}  // namespace Tessaly
