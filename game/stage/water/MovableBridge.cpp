#include "game/stage/water/MovableBridge.h"

#include <cmath>

#include "engine/physics/Collider.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Time.h"
#include "game/presentation/EnvironmentManager.h"

using engine::Vector3;

void MovableBridge::OnActivate() {
  AirSpace::OnActivate();
  // Only a floor with a record after it is told; a pooled leaf must not keep its last answer.
  isStart = false;
}

void MovableBridge::Place(const LevelTable::Floor& floorInfo) {
  AirSpace::Place(floorInfo);
  Korvane::MapObject* leaf = bridge.get();
  if (leaf && !hasRest_) {
    restRotation_ = leaf->MyLocalRotation();
    hasRest_ = true;
  }
  // A pooled leaf comes back as it was left: turned, or stopped half open.
  base_ = restRotation_;
  if (!isStart) base_.y += 180.0f;
  if (leaf) leaf->UpdateLocalRotation(base_);
  UpdateDeck();
  // The side strip stays where the record put it; so does the next floor.
  if (!isStart) MoveWorldPos(MyWorldPos() + Forward() * (roadWidth * TURNED_SHIFT));
  if (moveCor.handle) StopCoroutine(moveCor.handle);
  if (tiltCor.handle) StopCoroutine(tiltCor.handle);
  tiltCor.handle = {};
  moveCor.handle = StartCoroutine(MoveRoutine());
}

engine::Routine MovableBridge::MoveRoutine() {
  if (!bridge) co_return;
  Vector3 down = base_;
  if (down.x > 180.0f) down.x = std::fmod(down.x, 360.0f) - 360.0f;
  const Vector3 up = down + Vector3(TILT_ANGLE, 0.0f, 0.0f);
  for (;;) {
    co_await engine::WaitForSeconds(WAIT_DOWN);
    StartTilt(down, up);
    co_await engine::WaitForSeconds(WAIT_UP);
    StartTilt(up, down);
    co_await engine::WaitForSeconds(TILT_TIME);
  }
}

void MovableBridge::StartTilt(const Vector3& from, const Vector3& to) {
  if (tiltCor.handle) StopCoroutine(tiltCor.handle);
  tiltCor.handle = StartCoroutine(Tilt(from, to));
}

engine::Routine MovableBridge::Tilt(Vector3 from, Vector3 to) {
  // Driven from the two ends rather than from the rotation read back, whose angles wrap (a leaf
  // at -40 reads 320) and would swing it the long way round.
  float timer = 0.0f;
  for (;;) {
    co_await engine::NextFrame{};
    timer += engine::Time::deltaTime();
    const float rate = engine::Mathf::Clamp01(timer / TILT_TIME);
    if (Korvane::MapObject* leaf = bridge.get()) leaf->UpdateLocalRotation(engine::V3::Lerp(from, to, rate));
    UpdateDeck();
    if (rate >= 1.0f) break;
  }
  tiltCor.handle = {};
}

float MovableBridge::OpenAngle() const {
  const Korvane::MapObject* leaf = bridge.get();
  if (!leaf) return 0.0f;
  // The pitch read back from the rotation, whichever way the leaf is turned.
  const Vector3 f = leaf->Forward();
  const float pitch = std::asin(std::fmax(-1.0f, std::fmin(1.0f, f.y))) * 57.29578f;
  return pitch;
}

bool MovableBridge::IsDrivable() const { return OpenAngle() <= DRIVABLE_ANGLE; }

void MovableBridge::UpdateDeck() {
  engine::MeshRenderer* deck = leafFloor.get();
  auto* collider = deck ? deck->GetComponent<engine::Collider>() : nullptr;
  if (!collider) return;
  const bool drivable = IsDrivable();
  if (collider->enabled() != drivable) collider->setEnabled(drivable);
}

void MovableBridge::UpdateCenterColor() {
  AirSpace::UpdateCenterColor();
  auto* env = EnvironmentManager::Instance();
  if (!env) return;
  if (engine::MeshRenderer* deck = leafFloor.get(); deck && env->PlayerRoadMat())
    deck->setSharedMaterial(env->PlayerRoadMat());
  if (!env->TreeMat()) return;
  for (auto& part : bridgePartsList)
    if (engine::MeshRenderer* r = part.get()) r->setSharedMaterial(env->TreeMat());
}

void MovableBridge::OnDeactivate() {
  AirSpace::OnDeactivate();
  moveCor.handle = {};
  tiltCor.handle = {};
}

void MovableBridge::Reflect(engine::FieldVisitor& v) {
  AirSpace::Reflect(v);
  v.Field("isStart", isStart);
  v.Field("bridgePartsList", bridgePartsList);
  v.Field("bridge", bridge);
  v.Field("leafFloor", leafFloor);
}

CROSSWAY_REGISTER_COMPONENT(MovableBridge);
