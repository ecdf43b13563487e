#pragma once
// A map object drawn as a sprite (a police lamp, for one).

#include <memory>

#include "game/stage/MapObject.h"

namespace engine {
class Sprite;
class SpriteRenderer;
}  // namespace engine

class SpriteMapObject : public engine::Script<SpriteMapObject, Korvane::MapObject> {
 public:
  void Awake() override;
  void Show() override;
  void Hide() override;
  void UpdateState(bool isShow) { isShow ? Show() : Hide(); }
  void ChangeSprite(std::shared_ptr<engine::Sprite> newSprite);
  engine::SpriteRenderer* MySprite() const { return spriteRenderer.get(); }

 private:
  engine::Ref<engine::SpriteRenderer> spriteRenderer;
};
