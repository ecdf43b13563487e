#pragma once
// What windowed and headless runs share about the screen: the scripted finger and the
// recording of input, and the screenshots asked for on the command line.

#include <memory>

#include "app/CommandLine.h"

namespace engine {
class Display;
class World;
}  // namespace engine

namespace app {

/// Starts --input playback and --record; false (already logged) if the script cannot be read.
bool StartInput(engine::World& world, const Options& options);
/// Writes the recording, if one was asked for; false when it cannot be written.
bool FinishInput(engine::World& world);

/// Takes the screenshots due after frame `frame` (FILE@FRAME), or the end-of-run ones when
/// `frame` is -1. Headless runs open an offscreen display on first need; false if one failed.
bool TakeScreenshots(engine::World& world, const Options& options, int frame, std::unique_ptr<engine::Display>& display);
/// Asks for the screenshots due at frame `frame` (the frame about to run) to be taken in that
/// frame's render step, as the window draws it: after the frame a scene load may already have
/// replaced what was drawn. False if no display could be opened for them.
bool QueueScreenshots(engine::World& world, const Options& options, int frame,
                      std::unique_ptr<engine::Display>& display);
/// False if a queued screenshot of the last frame failed (already logged).
bool QueuedScreenshotsWritten(engine::World& world);

}  // namespace app
