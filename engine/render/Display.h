#pragma once
// The window and its GL context (SDL2, GL 3.3 core or GLES 3.0), or an offscreen context of a
// fixed size for headless runs. Feeds window, mouse, touch and key events to engine::Input.
// A window of any shape shows the portrait picture centred between black bars; the screen the
// game sees is the picture, and pointer positions are taken relative to it.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

/// Where a window stands: its position and size in desktop coordinates while not fullscreen.
struct WindowPlacement {
  std::optional<int> x, y;
  int width = 540;
  int height = 960;
  bool fullscreen = false;
  bool operator==(const WindowPlacement&) const = default;
};

struct DisplayOptions {
  bool offscreen = false;
  /// Window size (windowed: shrunk to fit the desktop, keeping the portrait shape) or render size.
  int width = 540;
  int height = 960;
  /// A window reopened where it was: that position, size (only kept on the desktop) and fullscreen.
  std::optional<WindowPlacement> placement;
  std::string title = "Crossway";
  /// A GLES 3.0 context instead of GL 3.3 core.
  bool gles = false;
  bool vsync = true;
};

class Display {
 public:
  /// Opens the window or the offscreen context; none and one error line on failure.
  static std::unique_ptr<Display> Create(const DisplayOptions& options);
  /// The open display, or none.
  static Display* current();
  ~Display();
  Display(const Display&) = delete;
  Display& operator=(const Display&) = delete;

  /// Handles pending window events; false once the window was asked to close.
  bool PumpEvents();
  /// Shows the drawn frame (windowed); nothing offscreen.
  void Present();

  bool offscreen() const;
  bool gles() const;
  /// Paused while the window is unfocused or minimised.
  bool paused() const;
  /// Called with true when the window loses focus or is minimised, false when it is back.
  void setPauseHandler(std::function<void(bool paused)> handler);

  void setFullscreen(bool fullscreen);
  bool fullscreen() const;
  /// The window's place to reopen it at (its last one out of fullscreen, and whether fullscreen).
  WindowPlacement placement() const;

  /// The picture's size in pixels (the render size offscreen).
  int width() const;
  int height() const;
  /// The framebuffer that stands for the screen: 0 for the window, an FBO offscreen.
  unsigned screenFramebuffer() const;
  /// Reads the screen's pixels (RGBA, rows from the bottom).
  std::vector<unsigned char> ReadScreenPixels() const;

 private:
  struct Impl;
  explicit Display(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
