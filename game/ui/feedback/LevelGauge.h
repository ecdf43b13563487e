#pragma once
// The level gauge: the current level's number, a bar that fills with the level's progress and the
// next level's number, in the colours of the current environment.

#include "engine/scene/Routine.h"
#include "game/ui/ImageParts.h"
#include "game/ui/feedback/GaugeBlock.h"

namespace Korvane {

class LevelGauge : public engine::Script<LevelGauge, ImageParts> {
 public:
  static constexpr float kShadowDarkening = 0.3f;

  engine::Ref<GaugeBlock> gaugeBlock;
  engine::Ref<GaugeBlock> currentLevelBlock;
  engine::Ref<GaugeBlock> nextLevelBlock;
  engine::RoutineHandle cor;

  void OnActivate() override;
  /// Numbers of the current and next level (shown from 1), an empty bar, the scheme's colours.
  void Init();
  void UpdateColor();
  /// Scales the bar to the clamped rate over `duration`; nothing when it is already there.
  void UpdateProgressBar(float idealRate, float duration);
  void UpdateGaugeColor(const engine::Color& idealColor);

  void Reflect(engine::FieldVisitor& v) override;
};

}  // namespace Korvane
