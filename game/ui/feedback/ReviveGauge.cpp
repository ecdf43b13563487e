#include "game/ui/feedback/ReviveGauge.h"

#include "engine/scene/ComponentRegistry.h"

namespace Korvane {

CROSSWAY_REGISTER_COMPONENT(ReviveGauge);

void ReviveGauge::InitFillAmount() { ImageParts::UpdateFillAmount(1.0f); }

void ReviveGauge::UpdateFillAmount(float maxValue, float nowValue) {
  // A budget of nothing leaves nothing to show.
  ImageParts::UpdateFillAmount(maxValue > 0.0f ? nowValue / maxValue : 0.0f);
}

}  // namespace Korvane
