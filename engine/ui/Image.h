#pragma once
// Images: a sprite (or plain colour) stretched over the rect, nine-sliced by a border, or filled
// to a fraction horizontally, vertically or radially. RawImage shows any texture, render
// textures included.

#include <memory>
#include <string>

#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

class Image : public Script<Image, Graphic> {
 public:
  enum class Type { Simple = 0, Sliced = 1, Filled = 2 };
  enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
  /// Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial90: corners 0 bottom-left,
  /// 1 top-left, 2 top-right, 3 bottom-right. Radial180 and Radial360: 0 bottom, 1 left, 2 top, 3 right.
  using FillOrigin = int;

  const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
  void setSprite(std::shared_ptr<Sprite> s) { sprite_ = std::move(s); }
  /// Loads a sprite by asset path ("UI/Sprites/button_green"); none keeps the plain colour.
  void setSpritePath(const std::string& path);

  Type type = Type::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  FillOrigin fillOrigin = 0;
  bool fillClockwise = true;
  bool preserveAspect = false;
  /// Nine-slice border in sprite pixels: left, bottom, right, top.
  Vector4 border{0.0f};
  /// Canvas units per sprite pixel of the border.
  float pixelsPerUnitMultiplier = 1.0f;

  float fillAmount() const { return fillAmount_; }
  void setFillAmount(float v) { fillAmount_ = Mathf::Clamp01(v); }

  /// The sprite's pixel size (100 × 100 without one).
  Vector2 nativeSize() const;
  void SetNativeSize();

  void PopulateMesh(UIMesh& mesh, float pixelScale) override;
  UITexture mainTexture() const override;
  void Awake() override;
  void Reflect(FieldVisitor& v) override;

 private:
  void Sliced(UIMesh& mesh, const Rect& r, Vector4 uv, const Color& c);
  void Filled(UIMesh& mesh, const Rect& r, Vector4 uv, const Color& c);

  std::shared_ptr<Sprite> sprite_;
  std::string spritePath_;
  float fillAmount_ = 1.0f;
};

class RawImage : public Script<RawImage, Graphic> {
 public:
  const std::shared_ptr<Texture>& texture() const { return texture_; }
  void setTexture(std::shared_ptr<Texture> t) { texture_ = std::move(t); }
  /// (u, v, width, height) of the texture shown.
  Vector4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};

  void PopulateMesh(UIMesh& mesh, float pixelScale) override;
  UITexture mainTexture() const override { return {texture_.get(), -1}; }
  void Awake() override;
  void Reflect(FieldVisitor& v) override;

 private:
  std::shared_ptr<Texture> texture_;
  std::string texturePath_;
};

}  // namespace engine::ui

template <>
struct engine::EnumNames<engine::ui::Image::Type> {
  static constexpr EnumName<engine::ui::Image::Type> values[] = {{"Simple", engine::ui::Image::Type::Simple},
                                                                 {"Sliced", engine::ui::Image::Type::Sliced},
                                                                 {"Filled", engine::ui::Image::Type::Filled}};
};
template <>
struct engine::EnumNames<engine::ui::Image::FillMethod> {
  using F = engine::ui::Image::FillMethod;
  static constexpr EnumName<F> values[] = {{"Horizontal", F::Horizontal},
                                           {"Vertical", F::Vertical},
                                           {"Radial90", F::Radial90},
                                           {"Radial180", F::Radial180},
                                           {"Radial360", F::Radial360}};
};
