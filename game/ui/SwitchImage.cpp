/*
 * Resolves its image and sprites in Awake, then shows one of two states on request, by sprite or
 * by active object. The two ways are independent, and neither remembers the status.
 */
#include "game/ui/SwitchImage.h"

#include "engine/scene/ComponentRegistry.h"

CROSSWAY_REGISTER_COMPONENT(SwitchImage);

void SwitchImage::Awake() {
  if (!image) image = GetComponent<engine::ui::Image>();
  // A sprite assigned beforehand takes precedence over the path.
  if (!onSprite && !onSpritePath_.empty()) onSprite = engine::Sprite::Load(onSpritePath_);
  if (!offSprite && !offSpritePath_.empty()) offSprite = engine::Sprite::Load(offSpritePath_);
}

void SwitchImage::SwitchImageByStatus(bool status) {
  if (image) image->setSprite(status ? onSprite : offSprite);
}

void SwitchImage::SwitchObjByStatus(bool status) {
  if (onObj) onObj->SetActive(status);
  if (offObj) offObj->SetActive(!status);
}

void SwitchImage::Reflect(engine::FieldVisitor& v) {
  v.Field("image", image);
  // The field is named after the sprite but fills the path, so it must be read before Awake loads
  // from it.
  v.Field("onSprite", onSpritePath_);
  v.Field("offSprite", offSpritePath_);
  v.Field("onObj", onObj);
  v.Field("offObj", offObj);
}
