/*
 * Drives the car: turns touches into a speed and moves the body along the floors once per physics
 * step. A touch change restarts a timed blend from the speed of that moment, and FixedUpdate then
 * scores, hands over floors, limits the pitch, updates the speed and runs one of the motion
 * methods, in that order. The provider's events switch between ground, air, crash and goal
 * behaviour, mostly by changing the body's constraints and gravity. Prepare must subscribe to them
 * first, and Activate must find the floor the chain starts from.
 */
#include "game/player/PlayerMover.h"

#include <cmath>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "game/audio/Config.h"
#include "game/core/ObjectSearcher.h"
#include "game/player/PlayerHooks.h"
#include "game/player/PlayerProvider.h"
#include "game/presentation/camera/CameraProvider.h"
#include "game/scoring/ScoreManager.h"
#include "game/stage/BaseFloor.h"
#include "game/stage/FloorTally.h"
#include "game/stage/LevelManager.h"
#include "game/stage/StageManager.h"

using engine::RigidbodyConstraints;
using engine::Vector3;
using State = Korvane::ActorState::State;

namespace {
constexpr float kLostDepth = 8.0f;
constexpr float kLostGameOverDelay = 0.5f;
// On the road the car may still pitch, so it can follow slopes.
constexpr RigidbodyConstraints kGround = RigidbodyConstraints::FreezeRotationY | RigidbodyConstraints::FreezeRotationZ;
// In the air physics turns nothing and cannot push the car sideways; AirRoutine sets the pitch
// itself.
constexpr RigidbodyConstraints kAir = RigidbodyConstraints::FreezeRotation | RigidbodyConstraints::FreezePositionX;
constexpr float kMaxPitch = 40.0f;
constexpr float kFollowRate = 15.0f;

/// An angle in degrees taken in (-180, 180].
float Signed(float a) {
  // Example: 350 becomes -10 and -190 becomes 170; 180 stays, while -180 becomes 180.
  a = std::fmod(a, 360.0f);
  if (a > 180.0f) a -= 360.0f;
  if (a <= -180.0f) a += 360.0f;
  return a;
}
}  // namespace

void PlayerMover::Reflect(engine::FieldVisitor& v) {
  v.Field("baseMaxSpeed", baseMaxSpeed);
  v.Field("pushDuration", pushInfo.duration);
  v.Field("pushCurve", pushInfo.animeCurve);
  v.Field("stopDuration", stopInfo.duration);
  v.Field("stopCurve", stopInfo.animeCurve);
  v.Field("addScoreDistance", addScoreDistance);
  v.Field("engineSoundRate", engineSoundRate);
  v.Field("engineSoundOffset", engineSoundOffset);
  v.Field("engineSound", engineSound);
}

void PlayerMover::Awake() {
  provider = GetComponent<PlayerProvider>();
  rb = GetComponent<engine::Rigidbody>();
}

void PlayerMover::Prepare() {
  if (PlayerProvider* p = provider.get()) {
    p->onDeactivateAction.Add(this, &PlayerMover::Deactivate);
    p->onBlowUpAction.Add(this, &PlayerMover::OnBlowUp);
    p->onReactivateAction.Add(this, &PlayerMover::Reactivate);
    p->onLandAction.Add(this, &PlayerMover::Land);
    p->onJumpAction.Add(this, &PlayerMover::Jump);
    p->onActivateAction.Add(this, &PlayerMover::Activate);
    p->onGoalAction.Add(this, &PlayerMover::OnGoal);
  }
  if (engine::Rigidbody* body = rb.get()) {
    body->setUseGravity(true);
    body->setIsKinematic(false);
  }
}

// Clears the speed blend and the braking flags; the current floor and the last touch are kept.
void PlayerMover::Init() {
  currentSpeed = timer = currentMaxSpeed = 0.0f;
  isBraking = isMaxSpeed = hasBraked = false;
}

void PlayerMover::Reset() { Init(); }

float PlayerMover::CurrentSpeedRate() const {
  return baseMaxSpeed > 0 ? engine::Mathf::Clamp01(currentSpeed / static_cast<float>(baseMaxSpeed)) : 0.0f;
}

BaseFloor* PlayerMover::CurrentFloor() const { return currentFloor.get(); }

void PlayerMover::setCurrentFloor(BaseFloor* floor) { currentFloor = floor; }

bool PlayerMover::IsPushing() const {
  // After the goal the car drives on as if the finger were still down.
  if (provider && provider->MyState() == State::Goal) return true;
  return currentTouchInfo == TouchInfo::Began || currentTouchInfo == TouchInfo::Moved ||
         currentTouchInfo == TouchInfo::Stationary;
}

// Heading in degrees for a yaw: 0 along +z, 90 along +x. This is why x comes first in atan2.
float PlayerMover::GetAngleXZ(const Vector3& vec) { return std::atan2(vec.x, vec.z) * 57.29578f; }

void PlayerMover::SetEngineSound(bool on) {
  if (engine::AudioSource* s = engineSound.get()) s->gameObject()->SetActive(on);
}

void PlayerMover::UpdateOperationState(TouchInfo touchInfo, engine::Vector2, engine::Vector2, float) {
  currentTouchInfo = touchInfo;
  if (touchInfo == TouchInfo::Began) {
    // The sound setting is read at each new touch, so switching it on is heard from the next
    // press.
    if (Korvane::Config::Instance()->CanPlaySound()) SetEngineSound(true);
    isBraking = false;
    timer = 0.0f;
    // The blend starts from the speed the car has now, so pressing while still braking at 6 climbs
    // from 6 to the maximum rather than from zero.
    currentMaxSpeed = currentSpeed;
    if (provider) provider->OnEndBrake(true);
  } else if (touchInfo == TouchInfo::Ended) {
    isBraking = true;
    hasBraked = true;
    timer = 0.0f;
    currentMaxSpeed = currentSpeed;
    if (provider) provider->OnBrake(CurrentSpeedRate());
  }
}

void PlayerMover::FixedUpdate() {
  // The helpers below use provider without checking it, so they rely on this test.
  if (!PlayerHooks::IsPlayingGame() || !provider || provider->MyState() == State::Ignore) return;
  const float interval = engine::Time::fixedDeltaTime();
  ScoreAndHandOver();
  ClampPitch();
  UpdateSpeed(interval);
  if (!IsPushing())
    BrakingMotion(interval);
  else if (IsKinematic)
    FloorGuidedMotion(interval);
  else
    PathMotion(interval);
}

void PlayerMover::ScoreAndHandOver() {
  if (provider->MyState() != State::Goal) {
    const int z = static_cast<int>(transform()->position().z);
    if (z - oldPositionZ >= addScoreDistance) {
      // The mark moves to the actual position, not by one interval, and one step scores at most
      // once. With an interval of 3, a car last scored at 10 and now at 14 next scores at 17.
      oldPositionZ = z;
      ScoreManager::Instance()->Increase(addScoreValue);
    }
  }
  if (currentFloor && currentFloor->IsReached(transform())) ReachNextFloor();
}

void PlayerMover::PutOnFloor(BaseFloor* floor) {
  const Vector3 p = floor->MyWorldPos() + engine::V3::up * 0.2f;
  // Transform and body are set together so that neither keeps the old position.
  transform()->setPosition(p);
  if (rb) rb->setPosition(p);
  provider->Init();
}

void PlayerMover::ReachNextFloor() {
  BaseFloor* floor = currentFloor.get();
  BaseFloor* next = floor->NextFloor;
  if (!next) return;  // the end of the chain: nothing to hand over to
  // The old floor is closed and counted before currentFloor moves on, and the new one is told
  // after it.
  floor->Passed();
  FloorTally::Count(floor->MyFloorInfo().lineType);
  currentFloor = next;
  next->Reached(transform());
  if (provider->MyState() == State::Goal) {
    BaseFloor* after = next->NextFloor;
    // Past the goal the car is parked once the road runs out.
    if (!after) {
      PutOnFloor(next);
      return;
    }
    // If after is the last floor, the car is set on it and the code goes on to request another
    // floor; the two parking cases return before that.
    if (!after->NextFloor) {
      PutOnFloor(after);
    } else if (next->FloorId() < after->FloorId()) {
      PutOnFloor(next);
      return;
    }
  }
  StageManager* stage = StageManager::Instance();
  // One new floor is requested per handover, so the road grows as the car advances.
  stage->CreateNextFloor();
  if (provider->MyState() == State::Operational) stage->UpdateCurrentProgress(currentFloor->FloorId());
}

// Jumps straight to a floor further on. The floor being left is closed and counted, those in
// between are not, and no new floor is requested. A floor already passed is ignored.
void PlayerMover::SkipFloor(BaseFloor* targetFloor) {
  if (!targetFloor || targetFloor->IsPassed) return;
  if (currentFloor) {
    currentFloor->Passed();
    FloorTally::Count(currentFloor->MyFloorInfo().lineType);
  }
  currentFloor = targetFloor;
  targetFloor->Reached(transform());
  if (provider && provider->MyState() == State::Operational)
    StageManager::Instance()->UpdateCurrentProgress(targetFloor->FloorId());
}

void PlayerMover::ClampPitch() {
  Vector3 e = transform()->eulerAngles();
  const float pitch = Signed(e.x);
  const float clamped = engine::Mathf::Clamp(pitch, -kMaxPitch, kMaxPitch);
  // Clamp returns an angle within the limits unchanged, so the rotation is written only when it
  // was out of range. Example: 340 reads as -20 and stays, 300 reads as -60 and becomes -40.
  if (clamped == pitch) return;
  e.x = clamped;
  const engine::Quaternion q = engine::Quat::Euler(e);
  transform()->setRotation(q);
  if (rb) rb->setRotation(q);
}

void PlayerMover::UpdateCruise() {
  if (!provider || provider->MyMode() != PlayerState::Mode::PowerUp) return;
  const float rate = CurrentSpeedRate();
  auto* camera = Korvane::CameraProvider::Instance();
  // Two thresholds keep the zoom from flickering around one speed: with a maximum of 12 it goes in
  // above 10.8 and out below 9.6.
  if (rate > 0.9f && !isMaxSpeed) {
    isMaxSpeed = true;
    camera->PlayAction(Korvane::CameraFunctionType::ZOOM_IN, {0.3f, 50.0f});
  } else if (rate < 0.8f && isMaxSpeed) {
    isMaxSpeed = false;
    camera->StopAction(Korvane::CameraFunctionType::ZOOM_IN);
    camera->PlayAction(Korvane::CameraFunctionType::ZOOM_OUT, {0.3f, 45.0f});
  }
}

void PlayerMover::UpdateSpeed(float interval) {
  timer += interval;
  UpdateCruise();
  float target = 0.0f;
  float weight = 0.0f;
  if (IsPushing()) {
    target = static_cast<float>(baseMaxSpeed);
    weight = pushInfo.animeCurve.Evaluate(engine::Mathf::Clamp01(timer / pushInfo.duration));
  } else {
    // Braking lasts a second longer in the air. The length is chosen anew each step, so landing
    // can end it at once: with a 0.6 s stop, 0.8 s after release is half of 1.6 s in the air but
    // past the end on the ground.
    const float d = stopInfo.duration + (provider->IsAir() ? 1.0f : 0.0f);
    weight = stopInfo.animeCurve.Evaluate(engine::Mathf::Clamp01(timer / d));
  }
  // currentMaxSpeed is the speed at the last touch change, not a limit; weight 0 gives that speed
  // and weight 1 the target exactly.
  currentSpeed = currentMaxSpeed + (target - currentMaxSpeed) * weight;
  if (engine::AudioSource* s = engineSound.get())
    s->setPitch(currentSpeed * 0.1f * engineSoundRate + engineSoundOffset);
}

void PlayerMover::FloorGuidedMotion(float interval) {
  engine::Rigidbody* body = rb.get();
  if (!body) return;
  Vector3 av = body->angularVelocity();
  // Holds back pitching spin from bumps, in radians a second.
  av.x = engine::Mathf::Clamp(av.x, -2.0f, 2.0f);
  body->setAngularVelocity(av);
  if (!provider->IsAir() && currentSpeed > 0.0f && currentFloor)
    transform()->setForward(currentFloor->UpdateForward(interval, transform()));
  Vector3 d = transform()->forward();
  if (provider->IsAir()) {
    const float vy = body->velocity().y;
    // In the air the direction is bent by the vertical speed. For a level car facing +z, rising
    // gives a path 45 degrees upwards, while falling leaves it level along +z.
    if (vy < 0.0f)
      d = engine::V3::Normalize(d + engine::V3::forward);
    else if (vy > 0.0f)
      d = engine::V3::Normalize(d + engine::V3::up);
  }
  // While cruising the full speed is used even if currentSpeed lies a little below it.
  const float v = isMaxSpeed ? static_cast<float>(baseMaxSpeed) : currentSpeed;
  body->MovePosition(body->position() + d * v * interval);
}

void PlayerMover::BrakingMotion(float interval) {
  // The exact comparison works because a finished blend yields exactly zero. Clearing isBraking
  // makes the end-of-brake report a single one, and false tells the model to leave the brake
  // lights on.
  if (currentSpeed == 0.0f && isBraking) {
    isBraking = false;
    provider->OnEndBrake(false);
    return;
  }
  if (!IsKinematic) {
    PathMotion(interval);
    return;
  }
  engine::Rigidbody* body = rb.get();
  if (!body) return;
  if (currentSpeed > 0.0f && currentFloor) transform()->setForward(currentFloor->UpdateForward(interval, transform()));
  body->MovePosition(body->position() + transform()->forward() * currentSpeed * interval);
}

void PlayerMover::PathMotion(float interval) {
  // Without movement the heading below would come out as 0 and turn a standing car towards +z.
  if (currentSpeed == 0.0f) return;
  engine::Rigidbody* body = rb.get();
  if (!body) return;
  const Vector3 pos = body->position();
  const Vector3 p = wayPointMover.GetNextPoint(currentSpeed, interval);
  // Closes part of the gap to the path point, 0.3 of it in a step of 0.02 s. The height stays the
  // body's own, so gravity and the floor decide it.
  const Vector3 newPos = engine::V3::Lerp(pos, Vector3(p.x, pos.y, p.z), interval * kFollowRate);
  // The car faces the way it really moves, not towards the path point, and the zero pitch eases it
  // level.
  const engine::Quaternion heading = engine::Quat::Euler(0.0f, GetAngleXZ(newPos - pos), 0.0f);
  const engine::Quaternion q = engine::Quat::Lerp(transform()->rotation(), heading, interval * kFollowRate);
  transform()->setRotation(q);
  body->setRotation(q);
  body->MovePosition(newPos);
}

// Finds the floor under the car among the colliders within 0.5 units, looking at the collider's
// parent first and then further up. The first match wins; with no match an earlier floor is kept.
void PlayerMover::Activate() {
  const uint32_t mask = engine::LayerMask::GetMask({"Floor", "PlayerRoad"});
  const auto found = Korvane::ObjectSearcher::OverlapSphere(transform()->position(), 0.5f, mask);
  for (engine::Collider* c : found) {
    engine::Transform* parent = c->transform()->parent();
    if (BaseFloor* floor = parent ? parent->gameObject()->GetComponent<BaseFloor>() : nullptr) {
      currentFloor = floor;
      break;
    }
    if (BaseFloor* floor = c->gameObject()->GetComponentInParent<BaseFloor>()) {
      currentFloor = floor;
      break;
    }
  }
  if (!currentFloor) {
    const Vector3 p = transform()->position();
    engine::Log::Warning("PlayerMover: no floor under the car at (" + std::to_string(p.x) + ", " + std::to_string(p.y) +
                         ", " + std::to_string(p.z) + "); it drives straight on");
  }
  // Distance scoring starts here, so the way to the starting place earns nothing.
  oldPositionZ = static_cast<int>(transform()->position().z);
  if (rb) rb->setConstraints(kGround);
  // Read once per activation; the value then holds until the next one.
  addScoreValue = LevelManager::Instance()->CurrentAddScore();
}

void PlayerMover::Deactivate(Korvane::MapObject* opp, float speedRate) {
  SetEngineSound(false);
  currentSpeed = timer = currentMaxSpeed = 0.0f;
  // Drops a finger still held at the crash, so IsPushing no longer counts it.
  currentTouchInfo = TouchInfo::Ended;
  isBraking = isMaxSpeed = hasBraked = false;
  // Otherwise the air routine would go on steering the pitch of the wreck.
  StopCoroutine(airCor);
  engine::Rigidbody* body = rb.get();
  if (!body) return;
  // A wreck may tumble freely; Reactivate restores the ground constraints.
  body->setConstraints(RigidbodyConstraints::None);
  if (!opp) return;
  // A fast car keeps mostly its own direction, a slow one is carried along by the opponent.
  // Example: rate 0.5, car along +z and opponent along -x give (-0.5, 0, 0.5), so an impulse of
  // (-2.5, 0, 2.5).
  const Vector3 v = engine::V3::Lerp(opp->Forward(), transform()->forward(), speedRate);
  body->AddForce(v * 5.0f, engine::ForceMode::Impulse);
  // The horizontal axis at right angles to the push, so the wreck rolls over in the direction it
  // is thrown.
  const Vector3 side = engine::Quat::AngleAxis(90.0f, engine::V3::up) * v;
  body->AddTorque(side * 10.0f * engine::Mathf::PI, engine::ForceMode::Impulse);
}

void PlayerMover::OnBlowUp() { Init(); }

void PlayerMover::Reactivate() {
  engine::Rigidbody* body = rb.get();
  currentSpeed = 0.0f;
  if (!body) return;
  body->setUseGravity(true);
  body->setIsKinematic(false);
  body->setVelocity(engine::V3::zero);
  body->setAngularVelocity(engine::V3::zero);
  body->setConstraints(kGround);
}

void PlayerMover::OnGoal() {
  SetEngineSound(false);
  // The car drives on along the floors with nothing solid to stand on.
  if (engine::Rigidbody* body = rb.get()) {
    body->setUseGravity(false);
    Vector3 v = body->velocity();
    // With gravity off, any vertical speed left over would carry the car up or down without end.
    v.y = 0.0f;
    body->setVelocity(v);
  }
  // From the goal on IsPushing is true and BrakingMotion no longer runs, so a brake still in
  // progress has to be closed here.
  if (isBraking) {
    isBraking = false;
    if (provider) provider->OnEndBrake(true);
  }
}

float PlayerMover::FloorPitch() const { return currentFloor ? Signed(currentFloor->MyTrans()->eulerAngles().x) : 0.0f; }

void PlayerMover::SetPitch(float pitch) {
  Vector3 e = transform()->eulerAngles();
  e.x = pitch;
  const engine::Quaternion q = engine::Quat::Euler(e);
  transform()->setRotation(q);
  if (rb) rb->setRotation(q);
}

void PlayerMover::Jump() {
  if (rb) rb->setConstraints(kAir);
  // Stopping the previous routine first keeps a second jump from running two of them at once.
  StopCoroutine(airCor);
  if (gameObject()->activeInHierarchy()) airCor = StartCoroutine(AirRoutine());
}

engine::Routine PlayerMover::AirRoutine() {
  co_await engine::WaitForEndOfFrame{};
  const uint32_t mask = engine::LayerMask::GetMask({"Floor"});
  // Height of the road left behind, read once. A take-off at 10 means the car is lost below 2.
  const float takeOff = currentFloor ? currentFloor->MyWorldPos().y : transform()->position().y;
  while (true) {
    engine::Rigidbody* body = rb.get();
    // A car that missed the road falls for ever; once well below where it left the road it is
    // lost, like a car left behind by the camera.
    if (body && body->position().y < takeOff - kLostDepth && provider &&
        provider->MyState() == State::Operational) {
      provider->OnFrameOut();
      provider->DoAfterAction(kLostGameOverDelay, [] { PlayerHooks::GameOver(); });
      // Ending here makes the loss a single report; otherwise the loop runs until Land, Deactivate
      // or another Jump stops it.
      co_return;
    }
    // Once the car no longer rises and a solid floor is within 1.5 units below, the nose eases
    // towards the floor's pitch, so that the final setting in Land is a small one.
    if (body && body->velocity().y <= 0.0f &&
        engine::Physics::Raycast(body->position(), engine::V3::down, 1.5f, mask,
                                 engine::QueryTriggerInteraction::Ignore)) {
      const float own = Signed(transform()->eulerAngles().x);
      SetPitch(engine::Mathf::Lerp(own, FloorPitch(), engine::Time::deltaTime() * 5.0f));
    }
    co_await engine::NextFrame{};
  }
}

void PlayerMover::Land() {
  if (engine::Rigidbody* body = rb.get()) {
    // Removes the fall speed so the car does not bounce. Travel along the road is unaffected,
    // since the motion methods move the body by position.
    body->setVelocity(engine::V3::zero);
    body->setAngularVelocity(engine::V3::zero);
    body->setConstraints(kGround);
  }
  StopCoroutine(airCor);
  SetPitch(FloorPitch());
}

CROSSWAY_REGISTER_COMPONENT(PlayerMover);
