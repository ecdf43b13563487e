/*
 * Holds image pixels in memory and creates their OpenGL objects only when a handle is asked for.
 * Texture2D flips decoded images to bottom-up rows and uploads them in nativeHandle; RenderTexture
 * builds its colour texture, framebuffer and optional depth buffer there instead. Both compare
 * glContext_ with the device generation, so objects of an earlier context are rebuilt rather than
 * reused, and at generation 0 the handle is 0. The Load functions share one object per asset path
 * through static caches, and the PNG helpers convert between bottom-up memory and top-down files.
 */
#include "engine/render/Texture.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>

#include "engine/assets/Assets.h"
#include "engine/assets/Paths.h"
#include "engine/core/Log.h"
#include "engine/core/ReplaceFile.h"
#include "engine/render/gl/Gfx.h"

namespace engine {
namespace {

// Adding 0.5 rounds to the nearest step where the cast alone would truncate: 0.5 gives 128, not
// 127. Clamping first keeps values above 1 from overflowing the byte.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

void FlipRows(std::vector<uint8_t>& px, int w, int h) {
  const size_t row = static_cast<size_t>(w) * 4;
  std::vector<uint8_t> tmp(row);
  // Stops at the middle, or each pair would be swapped back. With 5 rows, 0 and 4 then 1 and 3
  // trade places and row 2 stays.
  for (int y = 0; y < h / 2; ++y) {
    uint8_t* a = px.data() + y * row;
    uint8_t* b = px.data() + (h - 1 - y) * row;
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
}

void ApplySampler(unsigned name, FilterMode f, TextureWrapMode w) {
  glBindTexture(GL_TEXTURE_2D, name);
  GLint filter = f == FilterMode::Point ? GL_NEAREST : GL_LINEAR;
  GLint wrap = w == TextureWrapMode::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  // Neither filter uses mipmaps, which matters because only level 0 is ever specified; a mipmap
  // filter would leave the texture incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

}  // namespace

Texture::Texture(int width, int height) : width_(std::max(1, width)), height_(std::max(1, height)) {}
Texture::~Texture() { ReleaseGpu(); }

void Texture::setFilterMode(FilterMode f) {
  filter_ = f;
  samplerDirty_ = true;
}
void Texture::setWrapMode(TextureWrapMode w) {
  wrap_ = w;
  samplerDirty_ = true;
}

void Texture::ReleaseGpu() {
  // A name is valid only in the context that made it. After the generation changes, the same
  // number may belong to another texture, so it is forgotten without being deleted.
  if (glName_ && glContext_ == gfx::Device::Generation()) glDeleteTextures(1, &glName_);
  glName_ = 0;
  glContext_ = 0;
}

// --- Texture2D

Texture2D::Texture2D(int width, int height) : Texture(width, height) {
  // Starts opaque white, which is what whiteTexture relies on. The clamped members are used, so
  // there is always at least one pixel.
  pixels_.assign(static_cast<size_t>(width_) * height_ * 4, 255);
}

std::shared_ptr<Texture2D> Texture2D::LoadFromMemory(const uint8_t* data, size_t size, const std::string& name) {
  int w = 0, h = 0, channels = 0;
  // The final 4 makes stb expand each image to RGBA, so the result fills exactly the w * h * 4
  // bytes copied below.
  stbi_uc* px = stbi_load_from_memory(data, static_cast<int>(size), &w, &h, &channels, 4);
  if (!px) {
    Log::Error(name + ": cannot read the image (" + (stbi_failure_reason() ? stbi_failure_reason() : "unknown") + ")");
    return nullptr;
  }
  auto tex = std::make_shared<Texture2D>(w, h);
  std::memcpy(tex->pixels_.data(), px, tex->pixels_.size());
  stbi_image_free(px);
  FlipRows(tex->pixels_, w, h);
  tex->name = name;
  return tex;
}

std::shared_ptr<Texture2D> Texture2D::LoadFromFile(const std::string& file) {
  int w = 0, h = 0;
  std::vector<uint8_t> px;
  if (!ReadPng(file, w, h, px)) return nullptr;
  auto tex = std::make_shared<Texture2D>(w, h);
  tex->pixels_ = std::move(px);
  tex->name = file;
  return tex;
}

std::shared_ptr<Texture2D> Texture2D::Load(std::string_view assetPath) {
  static std::map<std::string, std::shared_ptr<Texture2D>, std::less<>> cache;
  auto it = cache.find(assetPath);
  if (it != cache.end()) return it->second;
  // A texture that failed is remembered (per assets folder), so it is reported once, not each frame.
  static std::set<std::string, std::less<>> failed;
  // The zero byte cannot occur in a path, so two different folder and asset pairs never join into
  // the same key.
  const std::string failedKey = Paths::AssetsDir().string() + '\0' + std::string(assetPath);
  if (failed.contains(failedKey)) return nullptr;
  auto file = Assets::Resolve(assetPath, {".png"});
  if (file.empty()) {
    if (!Assets::Refused(assetPath)) Log::Error(std::string(assetPath) + ": no such texture");
    failed.insert(failedKey);
    return nullptr;
  }
  auto tex = LoadFromFile(file.string());
  if (tex) {
    // Replaces the resolved file name with the asset path, the same string that keys the cache.
    tex->name = std::string(assetPath);
    cache.emplace(std::string(assetPath), tex);
  } else {
    failed.insert(failedKey);
  }
  return tex;
}

const std::shared_ptr<Texture2D>& Texture2D::whiteTexture() {
  static const auto white = std::make_shared<Texture2D>(1, 1);
  return white;
}

Color Texture2D::GetPixel(int x, int y) const {
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  const uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Texture2D::SetPixel(int x, int y, const Color& c) {
  // Writes outside the image are dropped, whereas GetPixel clamps to the nearest edge. Only the
  // CPU copy changes here; nativeHandle uploads it when pixelsDirty_ is set.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  uint8_t* p = &pixels_[(static_cast<size_t>(y) * width_ + x) * 4];
  p[0] = ToByte(c.r), p[1] = ToByte(c.g), p[2] = ToByte(c.b), p[3] = ToByte(c.a);
}

Color Texture2D::GetPixelNearest(float u, float v) const {
  if (wrap_ == TextureWrapMode::Repeat) {
    // Keeps the fraction, also for negatives: u = -0.25 becomes 0.75, which is column 3 of 4.
    // Should rounding yield exactly 1, the clamp in GetPixel catches it.
    u -= std::floor(u);
    v -= std::floor(v);
  }
  return GetPixel(static_cast<int>(u * width_), static_cast<int>(v * height_));
}

unsigned Texture2D::nativeHandle() {
  const uint64_t gen = gfx::Device::Generation();
  if (gen == 0) return 0;
  if (glContext_ != gen) {
    glName_ = 0;
    glGenTextures(1, &glName_);
    glContext_ = gen;
    // A fresh GL texture has neither pixels nor sampler settings, so both must be sent again even
    // if they were up to date in the previous context.
    pixelsDirty_ = samplerDirty_ = true;
  }
  if (pixelsDirty_) {
    glBindTexture(GL_TEXTURE_2D, glName_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
    pixelsDirty_ = false;
  }
  if (samplerDirty_) {
    ApplySampler(glName_, filter_, wrap_);
    samplerDirty_ = false;
  }
  return glName_;
}

// --- RenderTexture

RenderTexture::RenderTexture(int width, int height, int depthBits) : Texture(width, height), depthBits_(depthBits) {}

RenderTexture::~RenderTexture() {
  // Runs before the base destructor, so glContext_ still tells whether these names are current;
  // the base then deletes the colour texture. The zero test covers a target that was never created
  // while there is no device.
  if (glContext_ == gfx::Device::Generation() && glContext_ != 0) {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (depthRb_) glDeleteRenderbuffers(1, &depthRb_);
  }
}

unsigned RenderTexture::nativeHandle() {
  const uint64_t gen = gfx::Device::Generation();
  if (gen == 0) return 0;
  if (glContext_ != gen) {
    glGenTextures(1, &glName_);
    glBindTexture(GL_TEXTURE_2D, glName_);
    // The null pointer allocates storage without filling it, so the contents are undefined until
    // something is drawn or cleared.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, glName_, 0);
    depthRb_ = 0;
    // The bit count only switches depth on or off: 16 and 32 both get the 24-bit buffer.
    if (depthBits_ > 0) {
      glGenRenderbuffers(1, &depthRb_);
      glBindRenderbuffer(GL_RENDERBUFFER, depthRb_);
      glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width_, height_);
      glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthRb_);
    }
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
      Log::Error("render texture " + std::to_string(width_) + "x" + std::to_string(height_) + ": framebuffer incomplete");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Recorded even when the framebuffer is incomplete, so the error is logged once per context
    // and not on each call.
    glContext_ = gen;
    samplerDirty_ = true;
  }
  if (samplerDirty_) {
    ApplySampler(glName_, filter_, wrap_);
    samplerDirty_ = false;
  }
  return glName_;
}

unsigned RenderTexture::framebuffer() { return nativeHandle() ? fbo_ : 0; }

std::vector<uint8_t> RenderTexture::ReadPixels() {
  std::vector<uint8_t> px;
  // Must come before the bind below, because creating the target ends with framebuffer 0 bound.
  unsigned fbo = framebuffer();
  if (!fbo) return px;
  px.resize(static_cast<size_t>(width_) * height_ * 4);
  glBindFramebuffer(GL_FRAMEBUFFER, fbo);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, px.data());
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
  return px;
}

// --- Sprite

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, Vector4 rect, Vector2 pivot, float ppu) {
  auto s = std::make_shared<Sprite>();
  // Substituting the white texture keeps texture_ non-null, which uvRect needs for its divisions.
  s->texture_ = texture ? std::move(texture) : Texture2D::whiteTexture();
  s->rect_ = rect;
  s->pivot_ = pivot;
  s->pixelsPerUnit_ = ppu > 0.0f ? ppu : 100.0f;
  return s;
}

std::shared_ptr<Sprite> Sprite::Load(std::string_view assetPath) {
  static std::map<std::string, std::shared_ptr<Sprite>, std::less<>> cache;
  auto it = cache.find(assetPath);
  if (it != cache.end()) return it->second;
  auto tex = Texture2D::Load(assetPath);
  // Nothing is cached here on failure; Texture2D::Load already remembers it and stays quiet on the
  // next try.
  if (!tex) return nullptr;
  auto s = Create(tex, {0.0f, 0.0f, static_cast<float>(tex->width()), static_cast<float>(tex->height())});
  s->name = std::string(assetPath);
  cache.emplace(std::string(assetPath), s);
  return s;
}

Vector4 Sprite::uvRect() const {
  float w = static_cast<float>(texture_->width()), h = static_cast<float>(texture_->height());
  // The rect holds a corner and a size in pixels, not two corners: (16, 0, 16, 32) in a 64x32
  // texture gives (0.25, 0, 0.25, 1).
  return {rect_.x / w, rect_.y / h, rect_.z / w, rect_.w / h};
}

// --- PNG files

bool WritePng(const std::string& file, int width, int height, const std::vector<uint8_t>& rgba) {
  if (width <= 0 || height <= 0 || rgba.size() < static_cast<size_t>(width) * height * 4) {
    Log::Error(file + ": no pixels to write");
    return false;
  }
  const int stride = width * 4;
  // stb writes rows from the top; start at the last row and walk backwards.
  const uint8_t* last = rgba.data() + static_cast<size_t>(height - 1) * stride;
  std::string png;
  // Collects the encoded file in memory, as stb may deliver it in several pieces.
  auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(size));
  };
  std::string error = "cannot encode the image";
  // ReplaceFile runs only after encoding has succeeded, so a failed encode leaves the existing
  // file untouched and reports the preset message.
  if (!stbi_write_png_to_func(append, &png, width, height, 4, last, -stride) || !ReplaceFile(file, png, error)) {
    Log::Error(file + ": cannot write the PNG (" + error + ")");
    return false;
  }
  return true;
}

bool ReadPng(const std::string& file, int& width, int& height, std::vector<uint8_t>& rgba) {
  int channels = 0;
  stbi_uc* px = stbi_load(file.c_str(), &width, &height, &channels, 4);
  if (!px) {
    Log::Error(file + ": cannot read the image (" + (stbi_failure_reason() ? stbi_failure_reason() : "unknown") + ")");
    return false;
  }
  rgba.assign(px, px + static_cast<size_t>(width) * height * 4);
  stbi_image_free(px);
  // Puts the bottom row first, the order WritePng expects, so an image written and read back keeps
  // its orientation.
  FlipRows(rgba, width, height);
  return true;
}

}  // namespace engine
