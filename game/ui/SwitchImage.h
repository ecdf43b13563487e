#pragma once
// Two looks for one switch: one of two sprites on an image, or one of two objects active.

#include <memory>
#include <string>

#include "engine/render/Texture.h"
#include "engine/scene/Script.h"
#include "engine/ui/Image.h"

class SwitchImage : public engine::Script<SwitchImage> {
 public:
  engine::Ref<engine::ui::Image> image;
  std::shared_ptr<engine::Sprite> onSprite;
  std::shared_ptr<engine::Sprite> offSprite;
  engine::Ref<engine::GameObject> onObj;
  engine::Ref<engine::GameObject> offObj;

  void SwitchImageByStatus(bool status);
  void SwitchObjByStatus(bool status);

  void Awake() override;
  void Reflect(engine::FieldVisitor& v) override;

 private:
  std::string onSpritePath_, offSpritePath_;
};
