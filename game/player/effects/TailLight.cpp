/*
 * Collects the sprite renderers once in Awake, then switches and queries them as a group, while
 * moving the object carries them along. Sprites added after Awake are not in the list, and
 * references that have become null are skipped.
 */
#include "game/player/effects/TailLight.h"

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

CROSSWAY_REGISTER_COMPONENT(TailLight);

void TailLight::Awake() {
  std::vector<engine::SpriteRenderer*> found;
  gameObject()->GetComponentsInChildren<engine::SpriteRenderer>(found, true);
  lights.assign(found.begin(), found.end());
}

void TailLight::UpdatePosition(const engine::Vector3& newPos) { transform()->setLocalPosition(newPos); }

void TailLight::UpdateState(bool isShow) {
  for (auto& light : lights)
    if (light) light->setEnabled(isShow);
}

bool TailLight::IsShown() const {
  for (const auto& light : lights)
    if (light && light->enabled()) return true;
  return false;
}
