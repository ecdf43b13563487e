#pragma once
// The JSON object printed by --report at exit.

#include <cstdint>
#include <string>

namespace engine {
class RenderSystem;
class World;
}  // namespace engine

namespace app {

struct RunStats {
  int frames = 0;
  double simMilliseconds = 0.0;  // wall time spent in logic and physics
  double worstFrameMilliseconds = 0.0;
  int worstFrame = 0;
  // Heap allocations during frames in which a run was being played (no window, no reload).
  uint64_t playFrames = 0;
  uint64_t playAllocations = 0;
  double worstPlayFrameMilliseconds = 0.0;
  int worstPlayFrame = 0;
  // Frames drawn (a window, screenshots) and the time the renderer took for them.
  int drawnFrames = 0;
  double drawMilliseconds = 0.0;
  long long drawCalls = 0;
  int mostDrawCalls = 0;
  /// After Add for the same frame.
  void AddPlay(uint64_t allocations, double ms) {
    ++playFrames;
    playAllocations += allocations;
    if (ms > worstPlayFrameMilliseconds) worstPlayFrameMilliseconds = ms, worstPlayFrame = frames;
  }
  void Add(double ms) {
    simMilliseconds += ms;
    ++frames;
    if (ms > worstFrameMilliseconds) worstFrameMilliseconds = ms, worstFrame = frames;
  }
};

/// A run under way on an unchanged scene: the frames steady play is made of.
bool InSteadyPlay();
/// Counts a frame of driving for the level under way.
void NoteDriveFrame();

/// The renderer's measured frames into the run's figures.
void CopyDrawStats(const engine::RenderSystem& renderer, RunStats& stats);

/// One line of JSON with the run's figures; keys in a fixed order.
std::string BuildReport(const RunStats& stats, const engine::World& world);

}  // namespace app
