#pragma once

#include "app/CommandLine.h"

namespace app {

/// Runs the game in a portrait window until it is closed (or --frames ran); returns the exit status.
int RunWindowed(const Options& options);

}  // namespace app
