#pragma once
// Set when the game cannot reach its title (its main window is missing or broken): the runners
// stop with a failure instead of idling on an empty screen for ever.

struct StartFailure {
  static bool& Current() {
    static bool failed = false;
    return failed;
  }
};
