#pragma once
// The GL side of canvas drawing (used by UISystem only): a shader that samples up to four
// textures per draw (sprites, render textures, glyph pages), in one variant per count of
// textures, a streamed vertex buffer, and the glyph atlas pages uploaded as single-channel
// textures when they change.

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
  void Release();

  const Display* display_ = nullptr;
  unsigned program_ = 0, vao_ = 0, vbo_ = 0, ibo_ = 0, white_ = 0;
  static constexpr int kSlots = 4;
  struct Program {
    unsigned name = 0;
    int target = -1, tex[kSlots] = {-1, -1, -1, -1}, coverage = -1;
  };
  Program programs_[kSlots];  // by the number of textures a batch binds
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
