#pragma once
// One block of the level gauge: a coloured image over a darker shadow, optionally carrying a
// number (the first text part among its children).

#include <string>

#include "game/ui/ImageParts.h"
#include "game/ui/TextParts.h"

namespace Korvane {

class GaugeBlock : public engine::Script<GaugeBlock, uGUIParts> {
 public:
  engine::Ref<ImageParts> blockImage;
  engine::Ref<ImageParts> shadowImage;
  engine::Ref<TextParts> blockText;

  void Awake() override;
  void UpdateText(const std::string& str);
  /// Recolours the block image (the shadow and the text keep theirs).
  void ChangeColor(const engine::Color& color) override;
  void ChangeTextColor(const engine::Color& color);
  void ChangeShadowColor(const engine::Color& color);

  void Reflect(engine::FieldVisitor& v) override;
};

}  // namespace Korvane
