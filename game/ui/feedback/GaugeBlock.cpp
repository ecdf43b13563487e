/*
 * Passes text and colour changes on to the parts of the block. A part that is not set is skipped,
 * so a block without a number or shadow still works.
 */
#include "game/ui/feedback/GaugeBlock.h"

#include "engine/scene/ComponentRegistry.h"

namespace Korvane {

CROSSWAY_REGISTER_COMPONENT(GaugeBlock);

void GaugeBlock::Awake() {
  uGUIParts::Awake();
  // A text assigned through the reflected field wins; the search, which includes inactive
  // children, only fills a gap.
  if (!blockText) blockText = GetComponentInChildren<TextParts>(true);
}

void GaugeBlock::UpdateText(const std::string& str) {
  if (blockText) blockText->UpdateText(str);
}

void GaugeBlock::ChangeColor(const engine::Color& color) {
  if (blockImage) blockImage->ChangeColor(color);
}

void GaugeBlock::ChangeTextColor(const engine::Color& color) {
  if (blockText) blockText->setTextColor(color);
}

void GaugeBlock::ChangeShadowColor(const engine::Color& color) {
  if (shadowImage) shadowImage->ChangeColor(color);
}

void GaugeBlock::Reflect(engine::FieldVisitor& v) {
  uGUIParts::Reflect(v);
  v.Field("blockImage", blockImage);
  v.Field("shadowImage", shadowImage);
  v.Field("blockText", blockText);
}

}  // namespace Korvane
