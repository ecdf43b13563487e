#pragma once
// What happened to the player over the whole process, across scene reloads: the figures a run
// report and soak tests read. Counted by the game controller.

#include <utility>
#include <vector>

// One level's share of the run: from its first start to its clear (or the end of the run).
struct LevelStint {
  int level = 0;
  int startFrame = 0;
  int endFrame = -1;    // the clear; -1 while not cleared
  int driveFrames = 0;  // frames of the car under way (the rest is windows, waits and replays)
  int crashes = 0;
  int continues = 0;
  int restarts = 0;
  std::vector<std::pair<int, int>> crashFloors;  // the floor each crash happened on: its index and line type
};

struct RunTally {
  int runsStarted = 0;
  int startsRefused = 0;  // not enough oil
  int crashes = 0;
  int continues = 0;
  int restarts = 0;
  int levelsCleared = 0;
  int oilSpent = 0;
  std::vector<LevelStint> levels;  // in order of play; a level played again after a clear gets a new one

  /// The stint of `level` under way, or a new one starting at `frame`.
  LevelStint& Stint(int level, int frame) {
    if (levels.empty() || levels.back().level != level || levels.back().endFrame >= 0)
      levels.push_back({.level = level, .startFrame = frame});
    return levels.back();
  }

  static RunTally& Current() {
    static RunTally tally;
    return tally;
  }
  void Reset() { *this = RunTally{}; }
};
