#pragma once
// The JSON object printed by --report at exit.

#include <string>

namespace engine {
class World;
}

namespace app {

struct RunStats {
  int frames = 0;
  double simMilliseconds = 0.0;  // wall time spent in logic and physics
};

/// One line of JSON with the run's figures; keys in a fixed order.
std::string BuildReport(const RunStats& stats, const engine::World& world);

}  // namespace app
