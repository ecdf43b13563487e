#include "app/WindowedRunner.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "app/Presentation.h"
#include "app/Session.h"
#include "engine/render/Display.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

namespace app {

int RunWindowed(const Options& options) {
  using Clock = std::chrono::steady_clock;
  constexpr float kNormalFrame = 1.0f / 60.0f;
  engine::DisplayOptions displayOptions;
  if (options.sizeGiven) displayOptions.width = options.width, displayOptions.height = options.height;
  auto display = engine::Display::Create(displayOptions);
  if (!display) return 1;

  int status = 0;
  {
    engine::World world;  // inside the display's lifetime: its textures and meshes go first
    if (!LoadMainScene(world) || !StartInput(world, options)) return 1;
    world.system<engine::RenderSystem>().setAutoRender(true);

    bool resumed = false;
    display->setPauseHandler([&](bool paused) {
      world.NotifyApplicationPause(paused);
      if (!paused) resumed = true;
    });

    auto last = Clock::now();
    std::unique_ptr<engine::Display> unused;
    while (display->PumpEvents()) {
      if (display->paused()) {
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
      world.Frame(dt);
      if (!TakeScreenshots(world, options, engine::Time::frameCount(), unused)) status = 1;
      display->Present();
      if (options.frames && engine::Time::frameCount() >= *options.frames) break;
      if (int fps = engine::Time::targetFrameRate(); fps > 0) {
        // Without vsync the loop would spin; wait out the rest of the frame.
        auto next = now + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
        std::this_thread::sleep_until(std::min(next, Clock::now() + std::chrono::milliseconds(100)));
      }
    }
    if (!TakeScreenshots(world, options, -1, unused)) status = 1;
    if (!FinishInput(world)) status = 1;
    EndSession(world);
  }
  return status;
}

}  // namespace app
