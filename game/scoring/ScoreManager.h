#pragma once
// The current score of a streak of levels and the best score ever, both kept in the encrypted
// store. Every increment is handed to the score observer, which shows it in the scene.

#include <string>

#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "game/core/SingletonMono.h"

namespace Korvane {
class Observer;
}

class ScoreManager : public Korvane::SingletonMono<ScoreManager> {
 public:
  static constexpr const char* CURRENT_SCORE = "CURRENT_SCORE";
  static constexpr const char* BEST_SCORE = "BEST_SCORE";
  static constexpr int MaxScore = 999999999;

  int CurrentScore = 0;
  int CurrentBestScore = 0;
  int AdditionalScore = 0;
  engine::Ref<Korvane::Observer> scoreObserver;

  void OnAwake() override;
  void Init();
  /// Distance score: no text in the scene.
  void Increase(int value);
  /// A text at worldPos: the plain "+n" when message is empty, else the message over it.
  void Increase(int value, const engine::Vector3& worldPos, const std::string& message);
  /// After a loss: the best score keeps what the streak reached, the streak starts from 0.
  void ResetCurrentScore();
  void SaveCurrentScore();

 private:
  void Add(int value);
};
