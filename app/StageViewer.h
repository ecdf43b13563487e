#pragma once
// The stage-viewing mode: builds one level table (as the stage editor does) and looks at the
// whole road from above, for screenshots.

#include "app/CommandLine.h"

namespace app {

/// Runs the viewer headless for the requested frames (120 by default); the exit status.
int RunStageViewer(const Options& options);

}  // namespace app
