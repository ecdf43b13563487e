#include "game/player/input/HoldGauge.h"

#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "game/player/PlayerProvider.h"
#include "game/player/input/TapUtility.h"
#include "game/presentation/camera/CameraProvider.h"

CROSSWAY_REGISTER_COMPONENT(HoldGauge);

void HoldGauge::Awake() {
  GaugeParts::Awake();
  minValue = 0.1f;
  maxValue = 0.9f;
  if (!playerProvider) playerProvider = engine::World::current().FindObjectOfType<PlayerProvider>();
  Subscribe(playerProvider.get());
}

void HoldGauge::Subscribe(PlayerProvider* p) {
  if (!p) return;
  p->onBlowUpAction.Add(this, &HoldGauge::Lanch);
  p->onReactivateAction.Add(this, &HoldGauge::Lanch);
  deactivateHandler = p->onDeactivateAction.Add([this](Korvane::MapObject*, float) { Reset(); });
  p->onGoalAction.Add(this, &HoldGauge::Reset);
  p->onActivateAction.Add(this, &HoldGauge::OnStart);
}

void HoldGauge::OnDestroy() {
  if (!playerProvider) return;
  PlayerProvider* p = playerProvider.get();
  p->onDeactivateAction.Remove(deactivateHandler);
  p->onBlowUpAction.RemoveAll(this);
  p->onReactivateAction.RemoveAll(this);
  p->onGoalAction.RemoveAll(this);
  p->onActivateAction.RemoveAll(this);
}

void HoldGauge::Lanch() {
  Reset();
  isActive = true;
}

void HoldGauge::Reset() {
  isActive = false;
  StopFill();
  ResetFillAmount();
}

void HoldGauge::OnActivate() {
  GaugeParts::OnActivate();
  Reset();
  isActive = true;
}

void HoldGauge::OnDeactivate() {
  GaugeParts::OnDeactivate();
  isActive = false;
}

void HoldGauge::OnStart() {
  if (!playerProvider) return;
  Korvane::CameraProvider* cam = Korvane::CameraProvider::Instance();
  if (!cam) return;
  const engine::Vector3 screen = cam->GetScreenPos(playerProvider->MyWorldPos());
  transform()->setPosition({screen.x, screen.y - kStartDrop, transform()->position().z});
}

void HoldGauge::Update() {
  if (!isActive || !playerProvider) return;
  if (const engine::Camera* cam = engine::Camera::main()) {
    const engine::Vector3 behind = playerProvider->MyWorldPos() + engine::Vector3(0.0f, 0.0f, -kFollowBehind);
    const engine::Vector3 target = cam->WorldToScreenPoint(behind);
    const engine::Vector3 now = transform()->position();
    const float t = engine::Time::deltaTime() * static_cast<float>(smooth);
    transform()->setPosition(engine::V3::Lerp(now, {target.x, target.y, now.z}, t));
  }
  const TouchInfo phase = Korvane::TapUtility::GetTouchInfo();
  if (playerProvider->IsAir()) return;  // neither fills nor drains in the air
  // The touch-down frame does not count as holding.
  if (phase == TouchInfo::Moved || phase == TouchInfo::Stationary)
    Fill();
  else
    Drain();
}

void HoldGauge::Fill() {
  const float fill = FillAmount();
  if (fill == maxValue) return;
  const float target = engine::Mathf::Clamp(fill + progressSpeed * engine::Time::deltaTime(), minValue, maxValue);
  UpdateFillAmount(target, kStepSeconds);
  if (target >= maxValue) playerProvider->PowerUp();
}

void HoldGauge::Drain() {
  const float fill = FillAmount();
  if (fill == minValue) return;
  const float rate = playerProvider->MyMode() == PlayerState::Mode::PowerUp ? kDrainPowerUp : kDrainNormal;
  const float target =
      engine::Mathf::Clamp(fill - rate * progressSpeed * engine::Time::deltaTime(), minValue, maxValue);
  UpdateFillAmount(target, kStepSeconds);
  if (target <= minValue) playerProvider->BecomeNormal();
}

void HoldGauge::Reflect(engine::FieldVisitor& v) {
  GaugeParts::Reflect(v);
  v.Field("smooth", smooth);
  v.Field("progressSpeed", progressSpeed);
  v.Field("playerProvider", playerProvider);
}
