#pragma once
// What the car asks of the game controller. The controller installs these when it is created;
// without one a run counts as being played, nothing is invincible and game over does nothing,
// which is what a car on its own (a viewer, a test) needs.

#include <functional>

struct PlayerHooks {
  static inline std::function<bool()> isPlayingGame;
  static inline std::function<bool()> isUseInvincible;
  static inline std::function<void()> gameOver;

  static bool IsPlayingGame() { return !isPlayingGame || isPlayingGame(); }
  static bool IsUseInvincible() { return isUseInvincible && isUseInvincible(); }
  static void GameOver() {
    if (gameOver) gameOver();
  }
  static void Clear() {
    isPlayingGame = nullptr;
    isUseInvincible = nullptr;
    gameOver = nullptr;
  }
};
