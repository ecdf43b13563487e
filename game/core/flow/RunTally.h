#pragma once
// What happened to the player over the whole process, across scene reloads: the figures a run
// report and soak tests read. Counted by the game controller.

struct RunTally {
  int runsStarted = 0;
  int startsRefused = 0;  // not enough oil
  int crashes = 0;
  int continues = 0;
  int restarts = 0;
  int levelsCleared = 0;
  int oilSpent = 0;

  static RunTally& Current() {
    static RunTally tally;
    return tally;
  }
  void Reset() { *this = RunTally{}; }
};
