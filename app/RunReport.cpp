#include "app/RunReport.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "app/ProcessMemory.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/StateHash.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "game/core/flow/GameManager.h"
#include "game/core/flow/RunTally.h"
#include "game/economy/ResManager.h"
#include "game/player/PlayerModel.h"
#include "game/player/PlayerProvider.h"
#include "game/player/effects/CarSkin.h"
#include "game/scoring/ScoreManager.h"
#include "game/stage/FloorTally.h"
#include "game/stage/LevelManager.h"
#include "game/ui/WindowLog.h"

namespace app {

bool InSteadyPlay() {
  GameManager* game = GameManager::Peek();
  PlayerProvider* player = game ? game->Player() : nullptr;
  return game && game->IsPlayingGame() && player && player->MyState() == Korvane::ActorState::State::Operational;
}

void NoteDriveFrame() {
  auto& levels = RunTally::Current().levels;
  if (!levels.empty() && levels.back().endFrame < 0) ++levels.back().driveFrames;
}

namespace {

// Each crash as [floor index, line type].
nlohmann::ordered_json CrashFloors(const LevelStint& s) {
  nlohmann::ordered_json out = nlohmann::ordered_json::array();
  for (const auto& [floor, type] : s.crashFloors) {
    const char* name = "?";
    for (const auto& n : engine::EnumNames<LineType>::values)
      if (static_cast<int>(n.value) == type) name = n.name;
    out.push_back({floor, name});
  }
  return out;
}

const char* StateName(Korvane::ActorState::State s) {
  switch (s) {
    case Korvane::ActorState::State::Ignore: return "Ignore";
    case Korvane::ActorState::State::Operational: return "Operational";
    case Korvane::ActorState::State::Goal: return "Goal";
  }
  return "Unknown";
}

// The player's figures as the game holds them at exit; absent when the scene has no such part.
void AddPlayFigures(nlohmann::ordered_json& j) {
  const RunTally& tally = RunTally::Current();
  if (LevelManager* level = LevelManager::Peek()) j["level"] = level->CurrentLevel();
  j["levelsCleared"] = tally.levelsCleared;
  if (ScoreManager* score = ScoreManager::Peek()) {
    j["score"] = score->CurrentScore;
    j["bestScore"] = score->CurrentBestScore;
  }
  GameManager* game = GameManager::Peek();
  if (PlayerProvider* player = game ? game->Player() : nullptr) {
    j["state"] = StateName(player->MyState());
    // The skin painted on the car driven (a skin belongs to one car).
    if (PlayerModel* model = player->Model())
      if (CarSkin* skin = model->MyCarSkin()) j["carSkin"] = skin->SkinID();
  }
  if (ResManager* res = ResManager::Instance()) {
    j["gold"] = res->Gold();
    j["oil"] = res->Oil();
    j["chips"] = res->Chip();
    j["keys"] = res->Key();
  }
  j["runsStarted"] = tally.runsStarted;
  j["startsRefused"] = tally.startsRefused;
  j["crashes"] = tally.crashes;
  j["continues"] = tally.continues;
  j["restarts"] = tally.restarts;
  j["oilSpent"] = tally.oilSpent;
  // Where the run's time went, level by level: frames from the first start to the clear.
  nlohmann::ordered_json levels = nlohmann::ordered_json::array();
  for (const LevelStint& s : tally.levels)
    levels.push_back({{"level", s.level},
                      {"cleared", s.endFrame >= 0},
                      {"frames", (s.endFrame >= 0 ? s.endFrame : engine::Time::frameCount()) - s.startFrame},
                      {"driveFrames", s.driveFrames},
                      {"crashes", s.crashes},
                      {"continues", s.continues},
                      {"restarts", s.restarts},
                      {"crashesAt", CrashFloors(s)}});
  j["levels"] = levels;
  j["floorsPassed"] = FloorTally::ByName();
  j["windowsOpened"] = WindowLog::Paths();
}

}  // namespace

void CopyDrawStats(const engine::RenderSystem& renderer, RunStats& stats) {
  const auto& d = renderer.drawStats();
  stats.drawnFrames = d.frames;
  stats.drawMilliseconds = d.milliseconds;
  stats.drawCalls = d.drawCalls;
  stats.mostDrawCalls = d.mostDrawCalls;
}

std::string BuildReport(const RunStats& stats, const engine::World& world) {
  // Layouts are brought up to date before hashing: UI rectangles settle lazily, when drawn or
  // asked about, and a run that was only watched (screenshots, the autopilot's reading of the
  // screen) must hash the same as one that was not.
  for (engine::ui::Canvas* canvas : engine::ui::Canvas::allCanvases()) canvas->Rebuild(false);
  // The world's own figures first: reading the wallet may bring its manager into being.
  const std::string hash = engine::StateHashText(world);
  const auto objects = world.objectCount();
  nlohmann::ordered_json j;
  j["frames"] = stats.frames;
  j["scene"] = world.activeSceneName();
  j["objects"] = objects;
  AddPlayFigures(j);
  j["stateHash"] = hash;
  double perFrame = stats.frames > 0 ? stats.simMilliseconds / stats.frames : 0.0;
  j["simMsPerFrame"] = std::round(perFrame * 1000.0) / 1000.0;
  // Wall times: they differ from run to run, unlike everything above.
  j["simMsWorstFrame"] = std::round(stats.worstFrameMilliseconds * 1000.0) / 1000.0;
  j["worstFrame"] = stats.worstFrame;
  j["playFrames"] = stats.playFrames;
  j["simMsWorstPlayFrame"] = std::round(stats.worstPlayFrameMilliseconds * 1000.0) / 1000.0;
  j["worstPlayFrame"] = stats.worstPlayFrame;
  j["allocsPerPlayFrame"] =
      stats.playFrames ? std::round(1000.0 * static_cast<double>(stats.playAllocations) / stats.playFrames) / 1000.0 : 0.0;
  if (stats.drawnFrames > 0) {
    j["fps"] = stats.drawMilliseconds > 0.0 ? std::round(10.0 * 1000.0 * stats.drawnFrames / stats.drawMilliseconds) / 10.0
                                            : 0.0;
    j["drawCalls"] = std::round(10.0 * static_cast<double>(stats.drawCalls) / stats.drawnFrames) / 10.0;
    j["drawCallsMost"] = stats.mostDrawCalls;
  }
  if (auto memory = ReadProcessMemory()) {
    j["ownMemoryMB"] = std::round(10.0 * memory->ownMegabytes) / 10.0;
    j["residentMB"] = std::round(10.0 * memory->residentMegabytes) / 10.0;
  }
  return j.dump();
}

}  // namespace app
