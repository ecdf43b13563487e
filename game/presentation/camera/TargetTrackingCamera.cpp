/*
 * Follows the player's car with a lead that grows with speed, and closes in on the car when it
 * dawdles. Start finds the player, subscribes to its activation events and registers with the
 * CameraProvider. Each tick then either follows, holds still or approaches; an approach that
 * leaves the car below the frame ends in GameOver, which shakes the camera and reports the loss
 * after a closing move. Reactivate puts the camera back behind its goal and resumes.
 */
#include "game/presentation/camera/TargetTrackingCamera.h"

#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/World.h"
#include "game/player/PlayerHooks.h"
#include "game/player/PlayerProvider.h"
#include "game/presentation/camera/CameraProvider.h"

namespace Korvane {

CROSSWAY_REGISTER_COMPONENT(TargetTrackingCamera);

void TargetTrackingCamera::OnCreate() {
  TargetTracker::OnCreate();
  // The offset to the target at the start, against which OnTick measures how far the camera has
  // fallen behind.
  if (target) diffPos = transform()->position() - target->position();
}

void TargetTrackingCamera::Start() {
  if (!playerProvider) playerProvider = engine::World::current().FindObjectOfType<PlayerProvider>();
  Attach(playerProvider.get());
  if (CameraProvider* cam = CameraProvider::Instance()) cam->UpdateTracker(this);
}

void TargetTrackingCamera::Attach(PlayerProvider* p) {
  if (!p) return;
  // A target set beforehand keeps the offset taken in OnCreate.
  if (!target) {
    target = p->transform();
    diffPos = transform()->position() - target->position();
  }
  deactivateHandler = p->onDeactivateAction.Add(this, &TargetTrackingCamera::OnDeactivate);
  p->onActivateAction.Add(this, &TargetTrackingCamera::OnActivate);
}

// Both subscriptions are removed so that the player does not call a destroyed camera.
void TargetTrackingCamera::OnDestroy() {
  if (!playerProvider) return;
  playerProvider->onDeactivateAction.Remove(deactivateHandler);
  playerProvider->onActivateAction.RemoveAll(this);
}

void TargetTrackingCamera::OnTick() {
  if (!playTracking || isGameOver || !target) return;
  PlayerProvider* car = playerProvider.get();
  const float speedRate = car ? car->CurrentSpeedRate() : 1.0f;
  // At half the speed rate the lead is half of lookAhead. The same rate scales the step below, so
  // the camera also catches up more slowly.
  const float lead = lookAhead * speedRate;
  // Measures z against the resting place: with an offset of -8, a lead of 2 and the car at 100,
  // that place is 94, so a camera at 90 gives -4.
  const bool far = transform()->position().z - target->position().z - diffPos.z - lead <= kFarMargin;
  const bool waiting = car && car->IsPlayerInReactiveState();
  // A camera that has not fallen behind creeps toward the car, but holds still while the car is
  // reactivating or not operational.
  if (canUseApproach && isApproach && !far) {
    if (waiting || !car || car->MyState() != ActorState::State::Operational) return;
    Approach();
    return;
  }
  if (!isApproach || speedRate != 0.0f) {
    // A standing car is not followed.
    Step(transform(), target.get(), trackType, trackMethod, basePos + engine::V3::forward * lead, speed, hasLimitHeight,
         heightRange, isSyncDirection, speedRate);
    return;
  }
  // Reached only with approach on and a speed rate of 0.
  if (waiting && !far) return;
  Approach();
}

engine::Vector3 TargetTrackingCamera::ApproachPoint() const {
  const engine::Vector3 car = target->position();
  // The point lies straight above the car at the camera's base height, so closing in slides the
  // car down the frame.
  return {car.x, car.y + basePos.y, car.z};
}

void TargetTrackingCamera::Approach() {
  transform()->setPosition(
      engine::V3::Lerp(transform()->position(), ApproachPoint(), engine::Time::deltaTime() * kApproachRate));
  const engine::Camera* cam = engine::Camera::main();
  if (cam && cam->WorldToViewportPoint(target->position()).y < kFrameOutViewportY) GameOver();
}

void TargetTrackingCamera::GameOver() {
  // Set first, because OnTick checks it and so neither follows nor calls this again.
  isGameOver = true;
  if (CameraProvider* cam = CameraProvider::Instance()) cam->PlayAction(CameraFunctionType::SHAKE, {0.7f, 0.5f});
  if (playerProvider) playerProvider->OnFrameOut();
  StopCoroutine(closingCor);
  closingCor = StartCoroutine(Closing());
}

// Takes over the movement while OnTick is idle, and PlayerHooks hears of the loss only after
// kClosingSeconds.
engine::Routine TargetTrackingCamera::Closing() {
  float elapsed = 0.0f;
  while (elapsed < kClosingSeconds) {
    if (target)
      transform()->setPosition(engine::V3::Lerp(transform()->position(), ApproachPoint(), engine::Time::deltaTime()));
    elapsed += engine::Time::deltaTime();
    co_await engine::NextFrame{};
  }
  closingCor = {};
  PlayerHooks::GameOver();
}

void TargetTrackingCamera::OnGoal() {
  playTracking = false;
  canUseApproach = false;
}

void TargetTrackingCamera::OnActivate() {
  isApproach = true;
  canUseApproach = true;
}

void TargetTrackingCamera::OnDeactivate(MapObject*, float) {
  isApproach = false;
  // A second deactivation restarts the delay, during which the camera keeps following.
  StopCoroutine(stopCor);
  stopCor = StartCoroutine(StopFollowing());
}

engine::Routine TargetTrackingCamera::StopFollowing() {
  co_await engine::WaitForSeconds(kStopFollowDelay);
  stopCor = {};
  playTracking = false;
}

void TargetTrackingCamera::Reactivate() {
  // A pending stop would otherwise switch tracking off again shortly after the restart.
  StopCoroutine(stopCor);
  stopCor = {};
  const engine::Vector3 g = GoalPoint();
  // Starting kContinueBack behind the goal leaves the camera to catch up by normal following.
  transform()->setPosition({g.x, g.y, g.z - kContinueBack});
  isGameOver = false;
  isApproach = true;
  playTracking = true;
}

void TargetTrackingCamera::Reflect(engine::FieldVisitor& v) {
  TargetTracker::Reflect(v);
  v.Field("diffPos", diffPos);
  v.Field("lookAhead", lookAhead);
  v.Field("playerProvider", playerProvider);
}

}  // namespace Korvane
