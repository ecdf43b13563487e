#pragma once

#include "app/CommandLine.h"

namespace app {

/// Runs the game with no window and no sound device at a fixed 1/60 s frame; returns the exit status.
int RunHeadless(const Options& options);

}  // namespace app
