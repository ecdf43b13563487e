/*
 * Keeps the current and best scores, stores them encrypted and tells an observer about increments.
 * Both forms of Increase go through Add first and notify afterwards; the order matters because
 * ScoreObserver reads the amount back from AdditionalScore. A new best is saved as soon as it is
 * reached, the current score only by SaveCurrentScore and ResetCurrentScore.
 */
#include "game/scoring/ScoreManager.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/persistence/PlayerPrefsManager.h"
#include "game/scoring/ScoreObserver.h"

CROSSWAY_REGISTER_COMPONENT(ScoreManager);

void ScoreManager::OnAwake() {
  SingletonMono::OnAwake();
  // An observer that is already set is kept; otherwise a child object is made to carry one.
  if (scoreObserver) return;
  auto* child = engine::GameObject::Create("ScoreObserver");
  child->transform()->SetParent(transform(), false);
  scoreObserver = child->AddComponent<Korvane::ScoreObserver>();
}

void ScoreManager::Init() {
  CurrentScore = PlayerPrefsManager::LoadEncryptedInt(CURRENT_SCORE, 0);
  CurrentBestScore = PlayerPrefsManager::LoadEncryptedInt(BEST_SCORE, 0);
  AdditionalScore = 0;
  if (scoreObserver) scoreObserver->Notify();
}

void ScoreManager::Add(int value) {
  AdditionalScore = value;
  // 64-bit sum: the cap must hold even for increments near the int range.
  const long long sum = static_cast<long long>(CurrentScore) + value;
  // With 999999990 points, adding 20 stops at 999999999, while AdditionalScore still holds 20 for
  // the text.
  CurrentScore = sum < MaxScore ? static_cast<int>(sum) : MaxScore;
  if (CurrentScore > CurrentBestScore) {
    CurrentBestScore = CurrentScore;
    PlayerPrefsManager::SaveEncryptedInt(BEST_SCORE, CurrentBestScore);
  }
}

void ScoreManager::Increase(int value) {
  Add(value);
  if (scoreObserver) scoreObserver->Notify();
}

void ScoreManager::Increase(int value, const engine::Vector3& worldPos, const std::string& message) {
  Add(value);
  if (!scoreObserver) return;
  if (message.empty())
    scoreObserver->Notify(std::any(worldPos));
  else
    scoreObserver->Notify(std::any(worldPos), std::any(message));
}

void ScoreManager::ResetCurrentScore() {
  // CurrentScore is a public field, so it can stand above the best without having passed through
  // Add.
  if (CurrentScore > CurrentBestScore) {
    CurrentBestScore = CurrentScore;
    PlayerPrefsManager::SaveEncryptedInt(BEST_SCORE, CurrentBestScore);
  }
  CurrentScore = 0;
  PlayerPrefsManager::SaveEncryptedInt(CURRENT_SCORE, CurrentScore);
}

void ScoreManager::SaveCurrentScore() { PlayerPrefsManager::SaveEncryptedInt(CURRENT_SCORE, CurrentScore); }
