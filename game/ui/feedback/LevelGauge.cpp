/*
 * Drives three blocks, two with level numbers and one used as the bar, whose x scale is the
 * progress. Activation runs Init, which resets numbers, bar and colours; progress calls then
 * stretch the bar. References that are not set are skipped.
 */
#include "game/ui/feedback/LevelGauge.h"

#include <algorithm>
#include <string>

#include "engine/scene/ComponentRegistry.h"
#include "game/presentation/EnvironmentManager.h"
#include "game/stage/LevelManager.h"

namespace Korvane {

CROSSWAY_REGISTER_COMPONENT(LevelGauge);

void LevelGauge::OnActivate() {
  IsActive = true;
  Init();
}

void LevelGauge::Init() {
  LevelManager* level = LevelManager::Instance();
  if (currentLevelBlock) currentLevelBlock->UpdateText(std::to_string(level->CurrentLevel() + 1));
  if (nextLevelBlock) nextLevelBlock->UpdateText(std::to_string(level->NextLevel() + 1));
  if (gaugeBlock) gaugeBlock->SetLocalScale({0.0f, 1.0f, 1.0f});
  UpdateColor();
}

void LevelGauge::UpdateColor() {
  EnvironmentManager* env = EnvironmentManager::Instance();
  // Without an environment the blocks keep the colours they have.
  if (!env || !env->MyEnvironment()) return;
  const engine::Color c = env->MyEnvironment()->levelGaugeColor;
  const engine::Color t = env->MyEnvironment()->levelGaugeTextColor;
  // The shadow is the block colour with 0.3 taken off each channel, so 0.8 becomes 0.5; alpha is
  // kept.
  const engine::Color shadow{c.r - kShadowDarkening, c.g - kShadowDarkening, c.b - kShadowDarkening, c.a};
  for (GaugeBlock* block : {gaugeBlock.get(), currentLevelBlock.get(), nextLevelBlock.get()}) {
    if (!block) continue;
    block->ChangeColor(c);
    block->ChangeShadowColor(shadow);
  }
  if (currentLevelBlock) currentLevelBlock->ChangeTextColor(t);
  if (nextLevelBlock) nextLevelBlock->ChangeTextColor(t);
}

void LevelGauge::UpdateProgressBar(float idealRate, float duration) {
  if (!gaugeBlock) return;
  // Keeps the bar within its frame: a rate of 1.2 fills it just as 1 does.
  const float rate = std::clamp(idealRate, 0.0f, 1.0f);
  // Compares with the scale at this moment, so a repeated rate while the bar is still moving
  // starts the scaling again.
  if (gaugeBlock->transform()->localScale().x == rate) return;
  gaugeBlock->ChangeScale({rate, 1.0f, 1.0f}, duration);
}

// Recolours the bar alone, until the next UpdateColor puts the environment's colour back.
void LevelGauge::UpdateGaugeColor(const engine::Color& idealColor) {
  if (gaugeBlock) gaugeBlock->ChangeColor(idealColor);
}

void LevelGauge::Reflect(engine::FieldVisitor& v) {
  ImageParts::Reflect(v);
  v.Field("gaugeBlock", gaugeBlock);
  v.Field("currentLevelBlock", currentLevelBlock);
  v.Field("nextLevelBlock", nextLevelBlock);
}

}  // namespace Korvane
