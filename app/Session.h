#pragma once
// What every run does around its frames, windowed or headless: the process-wide settings from
// the command line at start, and an orderly shutdown that writes the last saves.

#include "app/CommandLine.h"

namespace engine {
class World;
}

namespace app {

/// Applies the options that hold for the whole process (folders, seed, clock, sound output).
void ConfigureProcess(const Options& options);
/// Makes the world build scenes from assets and loads "Main"; false (already logged) on failure.
bool LoadMainScene(engine::World& world);
/// Tells the scene the game is closing, then writes pending saves and stops background services.
void EndSession(engine::World& world);

}  // namespace app
