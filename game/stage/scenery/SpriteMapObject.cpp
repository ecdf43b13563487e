/*
 * Shows, hides and swaps a map object's sprite through the renderer found at Awake; without a
 * renderer these calls do nothing.
 */
#include "game/stage/scenery/SpriteMapObject.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ComponentRegistry.h"

void SpriteMapObject::Awake() {
  // Looked up first, so the renderer is known before the base Awake runs.
  spriteRenderer = GetComponent<engine::SpriteRenderer>();
  MapObject::Awake();
}

void SpriteMapObject::Show() {
  if (auto* s = spriteRenderer.get()) s->setEnabled(true);
}

void SpriteMapObject::Hide() {
  if (auto* s = spriteRenderer.get()) s->setEnabled(false);
}

void SpriteMapObject::ChangeSprite(std::shared_ptr<engine::Sprite> newSprite) {
  if (auto* s = spriteRenderer.get()) s->setSprite(std::move(newSprite));
}

CROSSWAY_REGISTER_COMPONENT(SpriteMapObject);
