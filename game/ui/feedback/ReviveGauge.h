#pragma once
// The continue gauge: a fill that starts full and shows what is left of a budget.

#include "game/ui/ImageParts.h"

namespace Korvane {

class ReviveGauge : public engine::Script<ReviveGauge, ImageParts> {
 public:
  using ImageParts::UpdateFillAmount;
  void InitFillAmount();
  void UpdateFillAmount(float maxValue, float nowValue);
};

}  // namespace Korvane
