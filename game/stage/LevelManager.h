#pragma once
// The player's level counter, kept in the encrypted store.

#include <functional>

#include "game/core/SingletonMono.h"

class LevelManager : public Korvane::SingletonMono<LevelManager> {
 public:
  static constexpr int MAX_LEVEL = 9998;
  static constexpr const char* Key = "CurrentLevel";

  void Awake() override;

  /// Reads the stored level (0 when none).
  void Init();
  /// One level on, stored; stays at MAX_LEVEL.
  void Increase();
  void ResistLevel();
  /// Stores `num` without touching the level in memory, then restarts the level.
  void ChangeLevel(int num);

  /// Plays `num` in this scene only, storing nothing: a viewer shows a table as its own level.
  void UseLevel(int num) { currentLevel_ = num < 0 ? 0 : (num > MAX_LEVEL ? MAX_LEVEL : num); }

  int CurrentLevel() const { return currentLevel_; }
  int NextLevel() const { return currentLevel_ + 1; }
  int ShownCurrentLevel() const { return currentLevel_ + 1; }
  int CurrentAddScore() const { return currentLevel_ + 1 < 999 ? currentLevel_ + 1 : 999; }

  /// What ChangeLevel runs to restart; the game controller installs its retry. Without one the
  /// active scene is reloaded.
  static inline std::function<void()> retryHandler;

 private:
  int currentLevel_ = 0;
};
