/*
 * Moves the gauge after the car and turns holding or releasing the finger into fill, calling
 * PowerUp or BecomeNormal when a bound is targeted. The car's events reset it, place it, or set
 * isActive, without which Follow does nothing. Each frame Follow picks Fill or Drain, which start
 * a short GaugeParts animation toward a slightly changed target. Subscriptions made in Awake are
 * undone in OnDestroy.
 */
#include "game/player/input/HoldGauge.h"

#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/player/PlayerProvider.h"
#include "game/player/input/TapUtility.h"
#include "game/presentation/camera/CameraProvider.h"

CROSSWAY_REGISTER_COMPONENT(HoldGauge);

void HoldGauge::Awake() {
  GaugeParts::Awake();
  // The working range is 0.1 to 0.9, not 0 to 1: ResetFillAmount returns to 0.1, and Fill and
  // Drain clamp to these bounds.
  minValue = 0.1f;
  maxValue = 0.9f;
  if (!playerProvider) playerProvider = engine::World::current().FindObjectOfType<PlayerProvider>();
  Subscribe(playerProvider.get());
  // Woken by the window once the run is under way: the start it missed places it now.
  if (playerProvider && playerProvider->MyState() == Korvane::ActorState::State::Operational) OnStart();
}

void HoldGauge::Subscribe(PlayerProvider* p) {
  if (!p) return;
  p->onBlowUpAction.Add(this, &HoldGauge::Lanch);
  p->onReactivateAction.Add(this, &HoldGauge::Lanch);
  // This event passes two arguments that Reset does not take, hence the lambda. Its handle is kept
  // because OnDestroy removes it by handle, not by object.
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
  // Reset clears isActive, so the flag has to be set after it.
  Reset();
  isActive = true;
}

void HoldGauge::Reset() {
  isActive = false;
  StopFill();
  ResetFillAmount();
}

bool HoldGauge::CanActivate() {
  if (!playerProvider) playerProvider = engine::World::current().FindObjectOfType<PlayerProvider>();
  return static_cast<bool>(playerProvider);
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
  const engine::Vector2 at = ToCanvas({screen.x, screen.y});
  // The drop is in canvas units, so it is subtracted after the conversion: a car at y = 40 puts
  // the gauge at y = -60.
  SetCanvasPosition({at.x, at.y - kStartDrop});
}

// Screen pixels to the canvas units the gauge is laid out in (origin at the screen centre).
engine::Vector2 HoldGauge::ToCanvas(engine::Vector2 screen) const {
  const auto* canvas = GetComponentInParent<engine::ui::Canvas>();
  return canvas ? canvas->ScreenToCanvas(screen) : screen;
}

engine::Vector2 HoldGauge::CanvasPosition() const {
  // Reading and writing choose the same branch, so Follow blends positions of one kind.
  if (const auto* rt = GetComponent<engine::ui::RectTransform>()) return rt->anchoredPosition();
  const engine::Vector3 p = transform()->localPosition();
  return {p.x, p.y};
}

void HoldGauge::SetCanvasPosition(engine::Vector2 at) {
  if (auto* rt = GetComponent<engine::ui::RectTransform>())
    rt->setAnchoredPosition(at);
  else
    transform()->setLocalPosition({at.x, at.y, 0.0f});
}

void HoldGauge::Update() {
  // Follow runs first and may start an animation that takes its first step at once; AdvanceFill
  // then skips it for this frame, so the bar moves one step, not two.
  Follow();
  AdvanceFill();
}

void HoldGauge::Follow() {
  if (!isActive || !playerProvider) return;
  if (const engine::Camera* cam = engine::Camera::main()) {
    const engine::Vector3 behind = playerProvider->MyWorldPos() + engine::Vector3(0.0f, 0.0f, -kFollowBehind);
    const engine::Vector3 screen = cam->WorldToScreenPoint(behind);
    // The share of the remaining distance covered this frame: 0.02 s with smooth 8 gives 0.16, so
    // the gauge eases in behind the car.
    const float t = engine::Time::deltaTime() * static_cast<float>(smooth);
    const engine::Vector2 now = CanvasPosition();
    SetCanvasPosition(now + (ToCanvas({screen.x, screen.y}) - now) * t);
  }
  const TouchInfo phase = Korvane::TapUtility::GetTouchInfo();
  // Checked after the move, so the gauge keeps following a car in the air.
  if (playerProvider->IsAir()) return;  // neither fills nor drains in the air
  // The touch-down frame does not count as holding.
  if (phase == TouchInfo::Moved || phase == TouchInfo::Stationary)
    Fill();
  else
    Drain();
}

// Each frame's step only starts an animation toward its target, so the bar itself closes in on
// a bound without reaching it: the gauge counts as full (or empty) once its target is there.
float HoldGauge::Aim() const { return IsFilling() ? endFillAmount : FillAmount(); }

void HoldGauge::Fill() {
  const float fill = FillAmount();
  // Once the target is maxValue, Aim reports it while the animation still runs, so PowerUp is not
  // called again each frame.
  if (Aim() >= maxValue) return;
  // At fill 0.5, speed 1 and a 0.02 s frame the target is 0.52. The 0.1 s animation covers a fifth
  // of that at once, leaving the bar at 0.504.
  const float target = engine::Mathf::Clamp(fill + progressSpeed * engine::Time::deltaTime(), minValue, maxValue);
  UpdateFillAmount(target, kStepSeconds);
  if (target >= maxValue) playerProvider->PowerUp();
}

void HoldGauge::Drain() {
  const float fill = FillAmount();
  if (Aim() <= minValue) return;
  const float rate = playerProvider->MyMode() == PlayerState::Mode::PowerUp ? kDrainPowerUp : kDrainNormal;
  // From 0.5 in a 0.02 s frame at speed 1, normal mode aims at 0.464 and power-up mode at 0.45.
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
