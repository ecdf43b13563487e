#pragma once
// The size of the screen (the window's drawable, or the render size of a headless run), in pixels.

namespace engine {

class Screen {
 public:
  static int width() { return width_; }
  static int height() { return height_; }
  /// Set by the display when the window opens or changes size.
  static void SetSize(int width, int height) {
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : 1;
  }

 private:
  static inline int width_ = 1080;
  static inline int height_ = 1920;
};

}  // namespace engine
