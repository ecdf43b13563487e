#pragma once
// The desktop settings of the window, kept in settings.json of the data folder beside the other
// settings: where the window stood ("window.x", "window.y", "window.width", "window.height",
// "window.fullscreen") and the battery saver ("display.batterySaver": 30 frames a second).

#include <optional>

#include "engine/render/Display.h"

namespace window_settings {

/// The window's last place, if settings.json (or the environment) holds a usable one.
std::optional<engine::WindowPlacement> LoadWindowPlacement();
/// Writes the place into settings.json, keeping everything else in it; false (and one line) if
/// the file cannot be read as JSON or written, in which case it is left as it was.
bool SaveWindowPlacement(const engine::WindowPlacement& placement);

/// The frame rate the battery saver holds the game to.
constexpr int kBatterySaverFrameRate = 30;
bool BatterySaver();
/// Switches the battery saver in settings.json, keeping everything else in it; false (and one
/// line) if the file cannot be read as JSON or written, in which case it is left as it was.
bool SetBatterySaver(bool on);
/// The frame rate to hold for a target (0: none), with the battery saver as last switched: a
/// switch takes effect from the next frame.
int PacedFrameRate(int target);
/// "display.unpaced": the windowed game draws each frame as soon as the last is done (for
/// measuring runs; play still follows the clock).
bool Unpaced();

}  // namespace window_settings
