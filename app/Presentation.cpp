/*
 * Applies the input and screenshot options to the engine's systems. StartInput comes before the
 * first frame and FinishInput after the last. Screenshots for a numbered frame are queued before
 * it runs and checked afterwards with QueuedScreenshotsWritten, while TakeScreenshots draws at
 * once. The caller owns any offscreen display opened on the way.
 */
#include "app/Presentation.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Display.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"
#include "game/bot/Autopilot.h"
#include "game/ui/desktop/KeyCommands.h"

namespace app {

bool StartInput(engine::World& world, const Options& options) {
  auto& input = world.system<engine::InputSystem>();
  if (!options.inputFile.empty()) {
    std::vector<engine::InputScriptEntry> script;
    // Fails before any recording is started.
    if (!engine::InputScript::Load(options.inputFile, script)) return false;
    input.Play(std::move(script));
  }
  if (!options.recordFile.empty()) input.StartRecording(options.recordFile);
  if (options.bot) world.system<bot::Autopilot>();
  world.system<KeyCommands>();
  return true;
}

// Having no input system or no recording counts as success; the result is false just when writing
// the recording fails.
bool FinishInput(engine::World& world) {
  auto* input = world.findSystem<engine::InputSystem>();
  return !input || !input->recording() || input->FinishRecording();
}

namespace {

// Opens an offscreen display if none is current; later calls find it through Display::current().
// The size comes from the options, except that a real window without --size uses its own: a
// 540x960 window gives 540x960, not the default 1080x1920.
bool ShotSize(const Options& options, std::unique_ptr<engine::Display>& display, int& w, int& h) {
  if (!engine::Display::current()) {
    display = engine::Display::Create({.offscreen = true, .width = options.width, .height = options.height});
    if (!display) return false;
  }
  engine::Display* d = engine::Display::current();
  w = options.width, h = options.height;
  if (!d->offscreen() && !options.sizeGiven) w = d->width(), h = d->height();
  return true;
}

}  // namespace

bool QueueScreenshots(engine::World& world, const Options& options, int frame,
                      std::unique_ptr<engine::Display>& display) {
  for (const ScreenshotRequest& shot : options.screenshots) {
    if (shot.frame != frame) continue;
    int w = 0, h = 0;
    // Without a display the remaining shots are not queued either.
    if (!ShotSize(options, display, w, h)) return false;
    world.system<engine::RenderSystem>().ScreenshotAtRender(shot.file, w, h);
    engine::Log::Info("screenshot " + shot.file + " (" + std::to_string(w) + "x" + std::to_string(h) + ")");
  }
  return true;
}

bool QueuedScreenshotsWritten(engine::World& world) {
  return world.system<engine::RenderSystem>().TakeFailedScreenshots() == 0;
}

bool TakeScreenshots(engine::World& world, const Options& options, int frame, std::unique_ptr<engine::Display>& display) {
  bool ok = true;
  for (const ScreenshotRequest& shot : options.screenshots) {
    if (shot.frame != frame) continue;
    if (!engine::Display::current()) {
      display = engine::Display::Create({.offscreen = true, .width = options.width, .height = options.height});
      if (!display) return false;
    }
    engine::Display* d = engine::Display::current();
    int w = options.width, h = options.height;
    if (!d->offscreen() && !options.sizeGiven) w = d->width(), h = d->height();
    // The call stands left of && so that a shot is still attempted after an earlier one failed.
    ok = world.system<engine::RenderSystem>().Screenshot(shot.file, w, h) && ok;
    if (ok) engine::Log::Info("screenshot " + shot.file + " (" + std::to_string(w) + "x" + std::to_string(h) + ")");
  }
  return ok;
}

}  // namespace app
