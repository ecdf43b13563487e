#pragma once
// Draws every enabled camera of the world in its Render hook, when a display is present: cameras
// with a render texture first, then those of the screen, each group in depth order. Objects with
// the same mesh, texture and shader go out as one instanced draw.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/World.h"

namespace engine {

class Camera;
class RenderTexture;

class RenderSystem : public WorldSystem {
 public:
  explicit RenderSystem(World& world);
  ~RenderSystem() override;

  void Render() override;

  /// Whether the Render hook draws each frame (the window does; headless runs draw on request).
  bool autoRender() const { return autoRender_; }
  void setAutoRender(bool v) { autoRender_ = v; }

  /// Draws the world now into the screen (the window, or the offscreen display's target).
  void RenderToScreen();
  /// Draws the world now at the given size and returns the pixels (RGBA, rows from the bottom);
  /// empty without a display.
  std::vector<uint8_t> RenderPixels(int width, int height);
  /// Draws the world at the given size and writes a PNG; false (and one error line) on failure.
  bool Screenshot(const std::string& file, int width, int height);
  /// Takes the screenshot in this frame's render step, so it shows the frame as the window drew
  /// it even when the frame ends in a scene load.
  void ScreenshotAtRender(std::string file, int width, int height);
  /// How many screenshots taken at render have failed since the last call.
  int TakeFailedScreenshots();

  /// Waits until the GPU has finished the frame (timing).
  void WaitForGpu();

  /// Draw calls of the last drawn frame.
  int drawCalls() const { return drawCalls_; }

  /// Frames drawn while measuring, with the wall time from the first command to the rasteriser's
  /// end: what the renderer alone allows, whatever the frame pacing.
  struct DrawStats {
    int frames = 0;
    double milliseconds = 0.0;
    long long drawCalls = 0;
    int mostDrawCalls = 0;
  };
  /// Measuring waits for the rasteriser after each frame; off by default.
  void setMeasure(bool on) { measure_ = on; }
  const DrawStats& drawStats() const { return drawStats_; }
  /// Frames drawn so far; a camera that draws only on change can tell when it has.
  int framesDrawn() const { return framesDrawn_; }

  /// Drawn after the cameras into the screen target, with its size (screen-space overlays);
  /// returns the draw calls it made, which count in drawCalls().
  using Overlay = std::function<int(int width, int height)>;
  int AddOverlay(Overlay overlay);
  void RemoveOverlay(int id);

 private:
  struct Impl;
  void DrawAll(unsigned framebuffer, int width, int height);
  void DrawMeasured(unsigned framebuffer, int width, int height);
  World& world_;
  bool measure_ = false;
  DrawStats drawStats_;
  bool autoRender_ = true;
  struct PendingShot {
    std::string file;
    int width, height;
  };
  std::vector<PendingShot> pendingShots_;
  int failedShots_ = 0;
  int drawCalls_ = 0;
  int framesDrawn_ = 0;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
