#include "app/RunReport.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/scene/StateHash.h"
#include "engine/scene/World.h"

namespace app {

std::string BuildReport(const RunStats& stats, const engine::World& world) {
  nlohmann::ordered_json j;
  j["frames"] = stats.frames;
  j["scene"] = world.activeSceneName();
  j["objects"] = world.objectCount();
  j["stateHash"] = engine::StateHashText(world);
  double perFrame = stats.frames > 0 ? stats.simMilliseconds / stats.frames : 0.0;
  j["simMsPerFrame"] = std::round(perFrame * 1000.0) / 1000.0;
  return j.dump();
}

}  // namespace app
