/*
 * Builds the endless turn of a light and hands back its tween, which the caller keeps to kill it;
 * no light gives an empty ref.
 */
#include "game/ui/result/WindowLight.h"

#include "engine/scene/Transform.h"

namespace result_windows {

engine::TweenRef TurnLight(engine::Transform* light) {
  if (!light) return {};
  engine::TweenRef t = engine::Tweens::LocalRotate(light, {0.0f, 0.0f, 360.0f}, kLightTurnSeconds,
                                                   engine::RotateMode::FastBeyond360);
  // Linear easing keeps the speed even where one turn meets the next.
  t.SetRelative().SetEase(engine::Ease::Linear).SetLoops(-1, engine::LoopType::Incremental);
  return t;
}

}  // namespace result_windows
