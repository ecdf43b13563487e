/*
 * Enabling starts an endless grow-and-shrink tween from scale 1, half of `period` each way;
 * disabling kills it and restores the scale.
 */
#include "game/ui/play/UIPulse.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

CROSSWAY_REGISTER_COMPONENT(UIPulse);

void UIPulse::OnEnable() {
  transform()->setLocalScale({1.0f, 1.0f, 1.0f});
  tween_ = engine::Tweens::Scale(transform(), scale, period * 0.5f);
  tween_.SetEase(engine::Ease::InOutSine).SetLoops(-1, engine::LoopType::Yoyo);
}

void UIPulse::OnDisable() {
  tween_.Kill();
  transform()->setLocalScale({1.0f, 1.0f, 1.0f});
}
