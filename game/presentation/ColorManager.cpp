/*
 * Keeps its own copy of the chosen scheme, so CurrentColorInfo does not point into the shared
 * list.
 */
#include "game/presentation/ColorManager.h"

#include "engine/scene/ComponentRegistry.h"

namespace Korvane {

void ColorManager::Init(int num) {
  int count = colorSchema ? colorSchema->MaxSchemaCount() : 0;
  if (count == 0) return;
  // The second modulo handles negative numbers: with 3 schemes, -1 gives 2.
  current_ = colorSchema->colorList[static_cast<size_t>(((num % count) + count) % count)];
  hasCurrent_ = true;
}

}  // namespace Korvane

CROSSWAY_REGISTER_COMPONENT(Korvane::ColorManager);
