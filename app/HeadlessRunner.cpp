#include "app/HeadlessRunner.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "app/RunReport.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"

namespace app {

int RunHeadless(const Options& options) {
  // No sound card and no display here; the null output keeps OpenAL quiet and deterministic.
  setenv("ALSOFT_DRIVERS", "null", 0);
  setenv("SDL_VIDEODRIVER", "offscreen", 0);

  constexpr float kFrameTime = 1.0f / 60.0f;
  const int frames = options.frames.value_or(600);
  using Clock = std::chrono::steady_clock;

  engine::World world;
  engine::Assets::UseForScenes(world);
  if (!world.LoadSceneImmediate("Main")) return 1;

  RunStats stats;
  for (int i = 0; i < frames; ++i) {
    auto start = Clock::now();
    world.Frame(kFrameTime);
    stats.simMilliseconds += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    ++stats.frames;
  }
  world.NotifyApplicationQuit();
  if (options.report) std::printf("%s\n", BuildReport(stats, world).c_str());
  return 0;
}

}  // namespace app
