#pragma once
// Sprites: a textured quad in the xy plane of the object, facing -z, sized by the sprite, drawn
// blended after the opaque world in sortingOrder, then far to near.

#include <memory>
#include <string>

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"

namespace engine {

class SpriteRenderer : public Script<SpriteRenderer, Renderer> {
 public:
  const std::shared_ptr<Sprite>& sprite() const { return sprite_; }
  void setSprite(std::shared_ptr<Sprite> s) { sprite_ = std::move(s); }
  Color color() const { return color_; }
  void setColor(const Color& c) { color_ = c; }
  bool flipX() const { return flipX_; }
  void setFlipX(bool v) { flipX_ = v; }
  bool flipY() const { return flipY_; }
  void setFlipY(bool v) { flipY_ = v; }
  /// "Sprites/Default" unless set.
  const std::shared_ptr<Material>& sharedMaterial() const;
  void setSharedMaterial(std::shared_ptr<Material> m) { material_ = std::move(m); }

  /// The quad's placement: object matrix times the sprite's size and pivot.
  Matrix4x4 quadMatrix() const;
  Bounds bounds() const override;

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Reflect(FieldVisitor& v) override;

 private:
  std::shared_ptr<Sprite> sprite_;
  std::shared_ptr<Material> material_;
  Color color_ = Color::white();
  bool flipX_ = false, flipY_ = false;
  std::string spritePath_;
};

}  // namespace engine
