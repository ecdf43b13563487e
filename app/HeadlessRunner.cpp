#include "app/HeadlessRunner.h"

#include <chrono>
#include <cstdio>

#include "app/RunReport.h"
#include "app/Session.h"
#include "engine/scene/World.h"

namespace app {

int RunHeadless(const Options& options) {
  constexpr float kFrameTime = 1.0f / 60.0f;
  const int frames = options.frames.value_or(600);
  using Clock = std::chrono::steady_clock;

  engine::World world;
  if (!LoadMainScene(world)) return 1;

  RunStats stats;
  for (int i = 0; i < frames; ++i) {
    auto start = Clock::now();
    world.Frame(kFrameTime);
    stats.simMilliseconds += std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    ++stats.frames;
  }
  EndSession(world);
  if (options.report) std::printf("%s\n", BuildReport(stats, world).c_str());
  return 0;
}

}  // namespace app
