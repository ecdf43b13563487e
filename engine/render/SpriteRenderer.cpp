/*
 * Places a sprite's quad in the world and keeps the component in the sprites' RenderList while it
 * is enabled. Awake loads the sprite from the reflected path, quadMatrix folds size, pivot and
 * flips into one matrix, and bounds is derived from that matrix so the two agree.
 */
#include "engine/render/SpriteRenderer.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/RenderLists.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

CROSSWAY_REGISTER_COMPONENT(SpriteRenderer);

const std::shared_ptr<Material>& SpriteRenderer::sharedMaterial() const {
  static const auto defaultMaterial = std::make_shared<Material>("Sprites/Default");
  return material_ ? material_ : defaultMaterial;
}

Matrix4x4 SpriteRenderer::quadMatrix() const {
  Vector2 size = sprite_ ? sprite_->size() : Vector2(1.0f);
  Vector2 pivot = sprite_ ? sprite_->pivot() : Vector2(0.5f);
  // The unit quad is centred; move it so the pivot sits at the object's origin.
  Vector3 offset{(0.5f - pivot.x) * size.x, (0.5f - pivot.y) * size.y, 0.0f};
  // Flipping mirrors about the pivot, so the offset turns with the scale: width 2 and pivot x 0
  // give 1, or -1 when flipped.
  if (flipX_) offset.x = -offset.x;
  if (flipY_) offset.y = -offset.y;
  Vector3 scale{size.x * (flipX_ ? -1.0f : 1.0f), size.y * (flipY_ ? -1.0f : 1.0f), 1.0f};
  return glm::scale(glm::translate(transform()->localToWorldMatrix(), offset), scale);
}

Bounds SpriteRenderer::bounds() const {
  Matrix4x4 m = quadMatrix();
  Bounds b;
  b.center = Vector3(m[3]);
  b.extents = (glm::abs(Vector3(m[0])) + glm::abs(Vector3(m[1]))) * 0.5f;
  return b;
}

void SpriteRenderer::Awake() {
  // A sprite set before Awake wins over the path.
  if (!sprite_ && !spritePath_.empty()) sprite_ = Sprite::Load(spritePath_);
}

void SpriteRenderer::OnEnable() { RenderList<SpriteRenderer>::Add(this); }
void SpriteRenderer::OnDisable() { RenderList<SpriteRenderer>::Remove(this); }
void SpriteRenderer::OnDestroy() { RenderList<SpriteRenderer>::Remove(this); }

void SpriteRenderer::Reflect(FieldVisitor& v) {
  v.Field("sprite", spritePath_);
  v.Field("color", color_);
  v.Field("flipX", flipX_);
  v.Field("flipY", flipY_);
  v.Field("sortingOrder", sortingOrder_);
}

}  // namespace engine
