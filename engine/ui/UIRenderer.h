#pragma once
// The GL side of canvas drawing (used by UISystem only): one shader that samples up to four
// textures per draw (sprites, render textures, glyph pages), a streamed vertex buffer, and the
// glyph atlas pages uploaded as single-channel textures when they change.

#include <cstdint>
#include <vector>

namespace engine {
class Display;
}

namespace engine::ui {

class Canvas;

class UIRenderer {
 public:
  UIRenderer() = default;
  ~UIRenderer();
  UIRenderer(const UIRenderer&) = delete;
  UIRenderer& operator=(const UIRenderer&) = delete;

  void Begin(int width, int height);
  /// Draws a rebuilt canvas; the number of draw calls.
  int DrawCanvas(const Canvas& canvas);
  void End();

 private:
  bool Ready();
  unsigned PageTexture(int page);
  void Forget();

  const Display* display_ = nullptr;
  unsigned program_ = 0, vao_ = 0, vbo_ = 0, ibo_ = 0, white_ = 0;
  int uTarget_ = -1, uTex_[4] = {-1, -1, -1, -1}, uCoverage_ = -1;
  bool failed_ = false;
  int width_ = 0, height_ = 0;
  struct Page {
    unsigned name = 0;
    uint64_t version = 0;
    uint64_t generation = 0;
  };
  std::vector<Page> pages_;
};

}  // namespace engine::ui
