/*
 * Runs the game in a window: opens the display, loads the scene, then loops over events, one world
 * frame, presenting and pacing until the window closes, a quit key or start failure is seen, or
 * the frame limit is reached. Each pass takes its time step from the steady clock, and its cost
 * goes into the run's figures. Afterwards the order is screenshots, input, window placement,
 * report, and last the session's end.
 */
#include "app/WindowedRunner.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "app/AllocationCount.h"
#include "app/Presentation.h"
#include "app/ProcessMemory.h"
#include "app/RunReport.h"
#include "app/Session.h"
#include "engine/render/Display.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "game/core/flow/StartFailure.h"
#include "game/persistence/WindowSettings.h"
#include "game/ui/desktop/KeyCommands.h"

namespace app {

int RunWindowed(const Options& options) {
  using Clock = std::chrono::steady_clock;
  constexpr float kNormalFrame = 1.0f / 60.0f;
  engine::DisplayOptions displayOptions;
  std::optional<engine::WindowPlacement> saved;
  // A size from the command line holds for this run only: the stored placement is neither loaded
  // here nor overwritten at the end.
  if (options.sizeGiven) {
    displayOptions.width = options.width, displayOptions.height = options.height;
  } else {
    saved = window_settings::LoadWindowPlacement();
    displayOptions.placement = saved;
  }
  auto display = engine::Display::Create(displayOptions);
  if (!display) return 1;

  int status = 0;
  {
    engine::World world;  // inside the display's lifetime: its textures and meshes go first
    if (!LoadMainScene(world) || !StartInput(world, options)) return 1;
    world.system<engine::RenderSystem>().setAutoRender(true);
    world.system<engine::RenderSystem>().setMeasure(options.report);
    const KeyCommands& keys = world.system<KeyCommands>();

    bool resumed = false;
    display->setPauseHandler([&](bool paused) {
      world.NotifyApplicationPause(paused);
      if (!paused) resumed = true;
    });

    const bool paced = !window_settings::Unpaced();
    RunStats stats;
    // Taken after loading, so the first frame's step does not include the load time.
    auto last = Clock::now();
    std::unique_ptr<engine::Display> unused;
    // Events are pumped first on every pass, paused or not, so a paused window can still be
    // resumed or closed.
    while (display->PumpEvents() && !keys.quitRequested() && !StartFailure::Current()) {
      if (display->paused()) {
        // Polls about 20 times a second while paused. The clock in last is not advanced here,
        // which is why the first step after resuming has to be replaced.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        continue;
      }
      auto now = Clock::now();
      float dt = std::chrono::duration<float>(now - last).count();
      last = now;
      if (resumed) {
        // The time spent away is not game time: no jump, no pile of fixed steps.
        dt = kNormalFrame;
        resumed = false;
      }
      const bool playing = InSteadyPlay();
      const uint64_t allocationsBefore = AllocationCount();
      // One ahead of the current count, because the shot is queued before the frame it belongs to
      // has run.
      if (!QueueScreenshots(world, options, engine::Time::frameCount() + 1, unused)) status = 1;
      world.Frame(dt);
      const double ms = std::chrono::duration<double, std::milli>(Clock::now() - now).count();
      stats.Add(ms);
      // Play is tested before and after the frame, so frames in which a run starts or ends stay
      // out of the play figures.
      if (playing && InSteadyPlay()) stats.AddPlay(AllocationCount() - allocationsBefore, ms);
      if (playing) NoteDriveFrame();
      ReturnFreeMemory(playing || InSteadyPlay(), engine::Time::frameCount());
      if (!QueuedScreenshotsWritten(world)) status = 1;
      display->Present();
      if (options.frames && engine::Time::frameCount() >= *options.frames) break;
      // The settings window may switch the battery saver at any frame.
      const int fps = window_settings::PacedFrameRate(engine::Time::targetFrameRate());
      if (paced && fps > 0) {
        // Without vsync the loop would spin; wait out the rest of the frame.
        auto next = now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
        // The deadline counts from the start of the frame: at 60 fps a frame that took 6 ms waits
        // about 10.7 ms more, and one that overran does not wait. The 100 ms cap keeps events
        // answered at very low rates.
        std::this_thread::sleep_until(std::min(next, Clock::now() + std::chrono::milliseconds(100)));
      }
    }
    if (!TakeScreenshots(world, options, -1, unused)) status = 1;
    // FinishInput stands first so that it runs even when a start failure already decides the
    // status.
    if (!FinishInput(world) || StartFailure::Current()) status = 1;
    if (!options.sizeGiven && display->placement() != saved) window_settings::SaveWindowPlacement(display->placement());
    CopyDrawStats(world.system<engine::RenderSystem>(), stats);
    // Built while the scene is still up, but printed after EndSession.
    const std::string report = options.report ? BuildReport(stats, world) : std::string();
    EndSession(world);
    if (options.report) std::printf("%s\n", report.c_str());
  }
  return status;
}

}  // namespace app
