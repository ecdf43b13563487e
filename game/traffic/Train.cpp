/*
 * Runs a vehicle that keeps to its rails and turns a hit on the player into one of two endings.
 * Both begin with Crash, which stops the train and its sound. A ray ahead that meets the player
 * makes the hit head-on, with a hard throw and a slow-motion routine that ends the game; otherwise
 * it is glancing, and Obstacle's own handling ends the game. The empty Roll keeps a stopped train
 * from tumbling.
 */
#include "game/traffic/Train.h"

#include "engine/core/LayerMask.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Time.h"
#include "game/audio/SoundManager.h"
#include "game/core/KorvaneVibration.h"
#include "game/core/TimeController.h"
#include "game/player/PlayerHooks.h"
#include "game/presentation/camera/CameraProvider.h"

using engine::Vector3;
namespace V3 = engine::V3;

namespace {

constexpr float kPi = 3.1415927f;
// The rays run at the height of a car's body, not along the rails.
constexpr float kProbeHeight = 0.5f;

uint32_t PlayerMask() {
  static const uint32_t mask = engine::LayerMask::GetMask({"Player"});
  return mask;
}

void Shake(float size, float duration) {
  if (auto* provider = Korvane::CameraProvider::Instance())
    provider->PlayAction(Korvane::CameraFunctionType::SHAKE, {size, duration});
}

}  // namespace

void Train::Awake() {
  BaseCar::Awake();
  if (engine::Transform* model = transform()->Find("Model")) livery.Collect(model->gameObject());
  if (!trainSoundPath.empty()) trainSound = engine::AudioClip::Load(trainSoundPath);
}

void Train::OnActivate() {
  BaseCar::OnActivate();
  livery.Apply();
  lastHit = Hit::None;
  if (rb) {
    // Obstacle's activation turns gravity on and the kinematic state off, so these settings have
    // to come after the base call.
    rb->setUseGravity(false);
    // Driven along its rails and pushed by nothing: the scenery it sweeps past is none of its
    // business.
    rb->setIsKinematic(true);
  }
}

void Train::OnCollisionEnter(const engine::Collision& collision) {
  // Narrower than Obstacle's check: contact with another vehicle is ignored here.
  if (collision.gameObject && collision.gameObject->CompareTag("Player")) Crash(collision.transform);
}

void Train::Stop(engine::Transform* oppTrans) {
  Obstacle::Stop(oppTrans);
  if (auto* sound = Korvane::SoundManager::Instance(); sound && trainSound)
    sound->Stop(Korvane::SoundType::SE, trainSound->name(), id);
}

void Train::Roll(engine::Transform* /*playerTrans*/) {}

void Train::OnNearMissAreaEnter(engine::Collider* other) {
  if (!other || !other->CompareTag("NearMissArea") || !hornSound) return;
  if (auto* sound = Korvane::SoundManager::Instance())
    sound->Play(Korvane::SoundType::SE, hornSound, Korvane::SoundManager::Space::TwoD, 0, 0.75f);
}

void Train::OnCrashToPlayer(engine::Transform* playerTrans) {
  // The train's own side of the contact is not told once its model stops touching: it stops
  // here, and its crossing with it.
  Crash(playerTrans);
  // Left across the road it would bar the way after a continue, which clears traffic only.
  SetModelLayer(OBSTACLE_LAYER);
  auto* body = playerTrans ? playerTrans->GetComponent<engine::Rigidbody>() : nullptr;
  const Vector3 forward = MyTrans()->forward();
  const Vector3 origin = MyWorldPos() + V3::up * kProbeHeight;
  if (body && engine::Physics::Raycast(origin, forward, kHeadOnReach, PlayerMask(),
                                       engine::QueryTriggerInteraction::Ignore)) {
    lastHit = Hit::HeadOn;
    // Collision goes off before the push, so the train's model does not block the thrown player.
    if (mapModel) mapModel->UpdateCollisionEnable(false);
    body->setRotation(engine::Quat::Euler(forward * 10.0f));
    // Facing (0, 0, 1), this is an impulse of (0, 45, 30): more up than forward.
    body->AddForce((forward + V3::up * 1.5f) * 30.0f, engine::ForceMode::Impulse);
    body->AddTorque(forward * 10.0f * kPi, engine::ForceMode::Impulse);
    StartCoroutine(SlowMotionCrash());
    // SlowMotionCrash does its own shake, vibration and game over, so the call at the end must not
    // run as well.
    return;
  }
  // Set before the box is cast: a player it misses, or one without a body, still counts as
  // glancing but gets no push.
  lastHit = Hit::Glancing;
  if (body && engine::Physics::BoxCast(origin, Vector3(1.0f), forward, MyTrans()->rotation(), kGlanceReach,
                                       PlayerMask(), engine::QueryTriggerInteraction::Ignore)) {
    if (mapModel) mapModel->UpdateCollisionEnable(false);
    body->AddForce(forward * 5.0f, engine::ForceMode::Impulse);
    body->AddTorque(forward * 10.0f * kPi, engine::ForceMode::Impulse);
  }
  Obstacle::OnCrashToPlayer(playerTrans);
}

engine::Routine Train::SlowMotionCrash() {
  auto* time = Korvane::TimeController::Instance();
  if (time) time->UpdateTimeScale(kSlowTimeScale);
  // The wait shrinks with the time scale, so where waits count scaled time it lasts 0.3 s on the
  // clock.
  co_await engine::WaitForSeconds(0.3f * kSlowTimeScale);
  if (time) time->UpdateTimeScale(1.0f);
  Shake(1.5f, 0.3f);
  if (auto* vibration = Korvane::KorvaneVibration::Instance()) vibration->HeavyVibrate();
  PlayerHooks::GameOver();
}

void Train::Reflect(engine::FieldVisitor& v) {
  BaseCar::Reflect(v);
  v.Field("trainSound", trainSoundPath);
  v.Field("id", id);
}

CROSSWAY_REGISTER_COMPONENT(Train);
