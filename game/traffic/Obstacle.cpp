/*
 * Moves a pooled vehicle until its distance is used up, or ends it early in a crash, a launch or a
 * barrier blast. Activation resets the body, then Init sets the distance, speed and slope, and
 * FixedUpdate steps the vehicle while canMove holds. The three early endings go through Stop
 * first, which halts the stepping before a roll or a flight takes over. A crash leaves a wreck for
 * ClearWreck to burst, while a thrown vehicle explodes when its flight ends. isCrash and isThrown
 * keep an ending from starting twice.
 */
#include "game/traffic/Obstacle.h"

#include <cmath>

#include "engine/core/LayerMask.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Time.h"
#include "game/core/KorvaneVibration.h"
#include "game/player/PlayerHooks.h"
#include "game/presentation/camera/CameraProvider.h"
#include "game/scoring/ScoreManager.h"
#include "game/stage/LevelManager.h"
#include "game/stage/MapModel.h"
#include "game/traffic/WreckClearance.h"

using engine::Vector3;
namespace V3 = engine::V3;

namespace {

void ShakeCamera(float size, float duration) {
  if (auto* provider = Korvane::CameraProvider::Instance())
    provider->PlayAction(Korvane::CameraFunctionType::SHAKE, {size, duration});
}

/// An angle in (-180, 180].
float Signed(float degrees) {
  // Euler angles may come as 350 for a slope of -10: 350 is above 180, so 360 is taken off and -10
  // is left.
  degrees = std::fmod(degrees, 360.0f);
  if (degrees > 180.0f) degrees -= 360.0f;
  if (degrees <= -180.0f) degrees += 360.0f;
  return degrees;
}

}  // namespace

void Obstacle::Awake() {
  MapObject::Awake();
  rb = GetComponentInChildren<engine::Rigidbody>(true);
  explosionEffect = GetComponentInChildren<engine::ParticleSystem>(true);
  mapModel = GetComponentInChildren<Korvane::MapModel>(true);
  if (rb) initConstraints = static_cast<int>(rb->constraints());
}

void Obstacle::OnActivate() {
  if (rb) {
    rb->setIsKinematic(false);
    rb->setConstraints(static_cast<engine::RigidbodyConstraints>(initConstraints));
    rb->setVelocity(V3::zero);
    rb->setAngularVelocity(V3::zero);
    rb->setUseGravity(true);
  }
  canMove = true;
  isThrown = false;
  if (mapModel) mapModel->Show();
}

void Obstacle::OnDeactivate() { canMove = false; }

void Obstacle::Init(BaseFloor* floor, float distance, float speedRate) {
  // isCrash still tells of the previous life here, since OnActivate leaves it alone; only a
  // crashed model needs its layer back, so the flag is cleared after this check.
  if (isCrash) SetModelLayer(OBSTACLE_LAYER);
  myFloor = floor;
  movingDistance = 0.0f;
  maxDistance = distance;
  isCrash = false;
  isKinematic = true;
  currentSpeed = static_cast<float>(speed) * speedRate;
  // Crossing a sloped floor the vehicle rolls with it.
  if (floor) {
    float pitch = Signed(floor->MyLocalRotation().x);
    // A turned floor tilts about its own right axis.
    Vector3 floorRight = floor->MyTrans()->right();
    if (std::abs(floorRight.z) < 1e-4f && floorRight.x > 0.0f) floorRight = V3::right;
    // The pitch is split over the vehicle's own axes. One that heads along the floor's right sees
    // that axis as (0, 0, 1), so a pitch of 10 adds (0, 0, 10), a pure roll.
    Vector3 rightInOwnAxes = MyTrans()->InverseTransformDirection(floorRight);
    setMyWorldRotation(MyWorldRotation() + rightInOwnAxes * pitch);
  }
  if (rb) {
    // StraightMove steps on from the body's position, so the body must take the spawn pose along
    // with the transform.
    rb->setPosition(MyWorldPos());
    rb->setRotation(MyTrans()->rotation());
  }
}

void Obstacle::FixedUpdate() {
  if (!canMove) return;
  float dt = engine::Time::fixedDeltaTime();
  if (isKinematic)
    StraightMove(dt);
  else
    WayPointMove(dt);
  // Of the two moves only StraightMove adds to movingDistance, so a vehicle led by waypoints does
  // not run out of distance here.
  if (movingDistance > maxDistance) Deactivate();
}

void Obstacle::StraightMove(float dt) {
  float step = currentSpeed * dt;
  if (rb)
    rb->MovePosition(rb->position() + MyTrans()->forward() * step);
  else
    MoveWorldPos(MyWorldPos() + Forward() * step);
  movingDistance += step;
}

void Obstacle::WayPointMove(float dt) {
  Vector3 next = wayPointMover.GetNextPoint(currentSpeed, dt);
  Vector3 position = rb ? rb->position() : MyWorldPos();
  Vector3 target{next.x, position.y, next.z};
  // A share of the gap, not a fixed step: with dt at 0.02 the vehicle covers 6% of what is left.
  Vector3 newPos = V3::Lerp(position, target, 3.0f * dt);
  Vector3 delta = newPos - position;
  // Without movement in the ground plane there is no direction to face, and atan2(0, 0) would turn
  // the vehicle to heading 0.
  if (delta.x != 0.0f || delta.z != 0.0f) {
    float heading = std::atan2(delta.x, delta.z) * 57.29578f;
    engine::Quaternion current = rb ? rb->rotation() : MyTrans()->rotation();
    engine::Quaternion turned = engine::Quat::Lerp(current, engine::Quat::Euler(0.0f, heading, 0.0f), 15.0f * dt);
    // Placed, not moved: the body's rotation constraints would hold a move back.
    if (rb)
      rb->setRotation(turned);
    else
      MyTrans()->setRotation(turned);
  }
  if (rb)
    rb->MovePosition(newPos);
  else
    MoveWorldPos(newPos);
}

void Obstacle::OnCollisionEnter(const engine::Collision& collision) {
  if (!collision.gameObject) return;
  if (collision.gameObject->CompareTag("Player") || collision.gameObject->CompareTag("Obstacle"))
    Crash(collision.transform);
}

void Obstacle::Crash(engine::Transform* opp) {
  // A vehicle on its way off the road takes no crash of its own.
  if (isCrash || isThrown) return;
  isCrash = true;
  // Stop clears the body's velocity and canMove, then Roll makes the body dynamic again for the
  // tumble; the other way round, Stop would freeze it.
  Stop(opp);
  if (myFloor) myFloor->OnCrash();
  ShakeCamera(0.2f, 0.1f);
  Roll(opp);
  SetModelLayer(CRASHED_LAYER);
  StartCoroutine(ClearWreck());
}

void Obstacle::Stop(engine::Transform* /*oppTrans*/) {
  canMove = false;
  if (!rb) return;
  rb->setIsKinematic(true);
  rb->setVelocity(V3::zero);
  rb->setAngularVelocity(V3::zero);
  rb->setUseGravity(false);
}

void Obstacle::OnCrashToPlayer(engine::Transform* playerTrans) {
  ShakeCamera(1.0f, 0.2f);
  if (auto* vibration = Korvane::KorvaneVibration::Instance()) vibration->HeavyVibrate();
  PlayerHooks::GameOver();
  Roll(playerTrans);
}

void Obstacle::Roll(engine::Transform* playerTrans) {
  if (!rb) return;
  rb->setIsKinematic(false);
  rb->setUseGravity(true);
  rb->setConstraints(engine::RigidbodyConstraints::None);
  Vector3 oppForward = playerTrans ? playerTrans->forward() : V3::zero;
  Vector3 d = V3::Normalize(oppForward + MyTrans()->forward());
  // This gives back Init's speedRate: at 1.5 the push below has a strength of 6 instead of 4.
  float rate = speed != 0 ? currentSpeed / static_cast<float>(speed) : 0.0f;
  rb->AddForce(d * 4.0f * rate, engine::ForceMode::Impulse);
  // A quarter turn about up makes the axis lie across the push, so forward (0, 0, 1) gives (1, 0,
  // 0) and the vehicle tips over its front.
  Vector3 turned = engine::Quat::Euler(0.0f, 90.0f, 0.0f) * d;
  rb->AddTorque(turned * 10.0f * 3.1415927f, engine::ForceMode::Impulse);
}

void Obstacle::Lanch() {
  if (isThrown) return;
  isThrown = true;
  Stop(nullptr);
  Vector3 target = MyWorldPos() + V3::forward * 5.0f + V3::up * 4.0f;
  MyTrans()->Rotate(V3::right, 40.0f, engine::Space::World);
  if (mapModel) mapModel->UpdateCollisionEnable(false);
  MoveWorldPos(target, 0.3f, [this] {
    if (auto* score = ScoreManager::Instance()) {
      int shown = LevelManager::Instance() ? LevelManager::Instance()->ShownCurrentLevel() : 1;
      // Level 3 pays 30 points, at the place the flight ended.
      score->Increase(shown * 10, MyWorldPos(), "");
    }
    StartCoroutine(Explode());
  });
}

void Obstacle::OnCrashBarrier(const Vector3& centerPos) {
  if (isThrown) return;
  isThrown = true;
  Stop(nullptr);
  Vector3 dir = V3::Normalize(MyWorldPos() - centerPos);
  Vector3 target = MyWorldPos() + dir * 2.0f + V3::up * 4.0f;
  Vector3 upInOwnAxes = V3::Normalize(MyTrans()->InverseTransformPoint(target));
  if (upInOwnAxes != V3::zero) MyTrans()->setRotation(engine::Quat::FromToRotation(V3::up, upInOwnAxes));
  if (mapModel) mapModel->UpdateCollisionEnable(false);
  MoveWorldPos(target, 0.2f, [this] { StartCoroutine(Explode()); });
}

engine::Routine Obstacle::Explode() {
  if (mapModel) mapModel->Hide();
  if (explosionEffect) explosionEffect->Emit(60);
  // The object stays active for this second, since deactivating at once would cut the burst short.
  co_await engine::WaitForSeconds(1.0);
  Deactivate();
}

engine::Routine Obstacle::ClearWreck() {
  co_await engine::WaitForSeconds(WreckClearance::kShownSeconds);
  engine::Collider* body = mapModel ? mapModel->MyCollider() : nullptr;
  // Without a collider the road check cannot be made, and the wreck stays.
  if (!body) co_return;
  while (!WreckClearance::BlocksPlayerRoad(*body, roadBuffer))
    co_await engine::WaitForSeconds(WreckClearance::kRecheckSeconds);
  // Kept where it lies while it bursts.
  Stop(nullptr);
  co_await Explode();
}

void Obstacle::SetModelLayer(const char* layerName) {
  if (!mapModel) return;
  int layer = engine::LayerMask::NameToLayer(layerName);
  if (layer >= 0) mapModel->gameObject()->setLayer(layer);
}

void Obstacle::Reflect(engine::FieldVisitor& v) {
  MapObject::Reflect(v);
  v.Field("speed", speed);
}

CROSSWAY_REGISTER_COMPONENT(Obstacle);
