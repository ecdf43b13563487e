#pragma once
// Textures: pixels held on the CPU (Texture2D) or rendered into (RenderTexture). GPU copies are
// made on first use by the renderer, so textures can be built before a display exists.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Math.h"

namespace engine {

enum class FilterMode { Point = 0, Bilinear = 1 };
enum class TextureWrapMode { Repeat = 0, Clamp = 1 };

class Texture {
 public:
  Texture(int width, int height);
  virtual ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  FilterMode filterMode() const { return filter_; }
  void setFilterMode(FilterMode f);
  TextureWrapMode wrapMode() const { return wrap_; }
  void setWrapMode(TextureWrapMode w);
  std::string name;

  /// The GL texture name, made or refreshed as needed; 0 without a current GL context.
  virtual unsigned nativeHandle() = 0;

 protected:
  void ReleaseGpu();
  int width_, height_;
  FilterMode filter_ = FilterMode::Bilinear;
  TextureWrapMode wrap_ = TextureWrapMode::Clamp;
  unsigned glName_ = 0;
  uint64_t glContext_ = 0;  // the context generation the name belongs to
  bool samplerDirty_ = true;
};

class Texture2D final : public Texture {
 public:
  /// A texture of that size, filled with white.
  Texture2D(int width, int height);
  /// From a PNG file; none and one error line naming the file when it cannot be read.
  static std::shared_ptr<Texture2D> LoadFromFile(const std::string& file);
  static std::shared_ptr<Texture2D> LoadFromMemory(const uint8_t* data, size_t size, const std::string& nameForErrors);
  /// An asset by path ("Car/Textures/Red" -> <assets>/Car/Textures/Red.png), cached.
  static std::shared_ptr<Texture2D> Load(std::string_view assetPath);
  /// One shared white pixel.
  static const std::shared_ptr<Texture2D>& whiteTexture();

  /// Pixels are addressed from the bottom-left corner.
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, const Color& c);
  /// Sampled with the texture's wrap mode at a texture coordinate, nearest pixel.
  Color GetPixelNearest(float u, float v) const;
  /// Sends changed pixels to the GPU at the next use.
  void Apply() { pixelsDirty_ = true; }
  /// RGBA, 4 bytes a pixel, rows from the bottom.
  const std::vector<uint8_t>& rawPixels() const { return pixels_; }
  std::vector<uint8_t>& mutableRawPixels() { return pixels_; }

  unsigned nativeHandle() override;

 private:
  std::vector<uint8_t> pixels_;
  bool pixelsDirty_ = true;
};

class RenderTexture final : public Texture {
 public:
  RenderTexture(int width, int height, int depthBits = 24);
  ~RenderTexture() override;
  int depth() const { return depthBits_; }
  unsigned nativeHandle() override;
  /// The framebuffer that draws into it; 0 without a GL context.
  unsigned framebuffer();
  /// Reads the pixels back (RGBA, rows from the bottom); empty without a GL context.
  std::vector<uint8_t> ReadPixels();

 private:
  int depthBits_;
  unsigned fbo_ = 0, depthRb_ = 0;
};

/// A rectangle of a texture shown as a sprite; its size in world units is rect / pixelsPerUnit.
class Sprite {
 public:
  /// rect: x, y, width, height in pixels from the bottom-left; pivot: 0..1 in the rect.
  static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture2D> texture, Vector4 rect, Vector2 pivot = {0.5f, 0.5f},
                                        float pixelsPerUnit = 100.0f);
  /// The whole texture of an asset path as a sprite, cached.
  static std::shared_ptr<Sprite> Load(std::string_view assetPath);

  const std::shared_ptr<Texture2D>& texture() const { return texture_; }
  Vector4 rect() const { return rect_; }
  Vector2 pivot() const { return pivot_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  /// Size in world units.
  Vector2 size() const { return Vector2(rect_.z, rect_.w) / pixelsPerUnit_; }
  /// Texture coordinates as (u, v, width, height).
  Vector4 uvRect() const;
  std::string name;

 private:
  std::shared_ptr<Texture2D> texture_;
  Vector4 rect_{0.0f};
  Vector2 pivot_{0.5f};
  float pixelsPerUnit_ = 100.0f;
};

/// Writes RGBA pixels (rows from the bottom) as a PNG; false and one error line on failure.
bool WritePng(const std::string& file, int width, int height, const std::vector<uint8_t>& rgbaBottomUp);
/// Reads a PNG into RGBA pixels, rows from the bottom; false and one error line on failure.
bool ReadPng(const std::string& file, int& width, int& height, std::vector<uint8_t>& rgbaBottomUp);

}  // namespace engine
