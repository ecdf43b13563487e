#include "app/HeadlessRunner.h"

#include <chrono>
#include <cstdio>

#include "app/AllocationCount.h"
#include "app/AllocationSites.h"
#include "app/Presentation.h"
#include "app/ProcessMemory.h"
#include "app/RunReport.h"
#include "app/Session.h"
#include "engine/input/Screen.h"
#include "engine/render/Display.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "game/core/flow/StartFailure.h"
#include "game/ui/desktop/KeyCommands.h"

namespace app {

int RunHeadless(const Options& options) {
  constexpr float kFrameTime = 1.0f / 60.0f;
  const int frames = options.frames.value_or(600);
  using Clock = std::chrono::steady_clock;

  // The render size is the screen size from the start, so a run is the same with or without screenshots.
  engine::Screen::SetSize(options.width, options.height);
  std::unique_ptr<engine::Display> display;  // opened by the first screenshot; outlives the world
  int status = 0;
  {
    engine::World world;
    if (!LoadMainScene(world) || !StartInput(world, options)) return 1;
    world.system<engine::RenderSystem>().setAutoRender(false);  // draw only for screenshots
    world.system<engine::RenderSystem>().setMeasure(options.report);

    RunStats stats;
    const KeyCommands& keys = world.system<KeyCommands>();
    for (int i = 0; i < frames && !keys.quitRequested() && !StartFailure::Current(); ++i) {
      const bool playing = InSteadyPlay();
      const uint64_t allocationsBefore = AllocationCount();
      if (!QueueScreenshots(world, options, engine::Time::frameCount() + 1, display)) status = 1;
      auto start = Clock::now();
      TallyAllocationSites(playing);
      world.Frame(kFrameTime);
      TallyAllocationSites(false);
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
      stats.Add(ms);
      if (playing && InSteadyPlay()) stats.AddPlay(AllocationCount() - allocationsBefore, ms);
      if (playing) NoteDriveFrame();
      ReturnFreeMemory(playing || InSteadyPlay(), engine::Time::frameCount());
      if (!QueuedScreenshotsWritten(world)) status = 1;
    }
    if (!TakeScreenshots(world, options, -1, display)) status = 1;
    if (!FinishInput(world) || StartFailure::Current()) status = 1;
    // Figured while the store is still open; printed once the last saves are written.
    CopyDrawStats(world.system<engine::RenderSystem>(), stats);
    const std::string report = options.report ? BuildReport(stats, world) : std::string();
    EndSession(world);
    PrintAllocationSites();
    if (options.report) {
      std::printf("%s\n", report.c_str());
      // A piped report is longer than the stdio buffer: flush it whole before teardown logs to stderr.
      std::fflush(stdout);
    }
  }
  return status;
}

}  // namespace app
