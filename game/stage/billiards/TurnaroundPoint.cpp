/*
 * Steers the car through one end of a lane. The owner activates the point and gives it the
 * directions in and out; when the player's solid collider enters, the point records the car and
 * the distance to the exit point. From then on GetForward blends the car's heading toward the exit
 * by how much of that distance is covered. Leaving the trigger marks the point passed, subject to
 * the player's state.
 */
#include "game/stage/billiards/TurnaroundPoint.h"

#include <algorithm>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/player/PlayerHooks.h"
#include "game/stage/BaseFloor.h"
#include "game/stage/FloorPlayer.h"

using engine::Vector3;

namespace {

Vector3 Flat(const Vector3& v) { return {v.x, 0.0f, v.z}; }

// The car's solid shape only: its near-miss and magnet zones would steer it early.
bool IsPlayer(engine::Collider* c) { return c && !c->isTrigger() && c->gameObject()->CompareTag("Player"); }

engine::Transform* PlayerRoot() {
  engine::GameObject* go = engine::GameObject::Find("Player");
  return go ? go->transform() : nullptr;
}

}  // namespace

void TurnaroundPoint::Awake() {
  if (!myColl) myColl = GetComponent<engine::Collider>();
  if (engine::Collider* c = myColl.get()) c->setIsTrigger(true);
}

// Clears the progress of an earlier use, including the recorded car. The directions and points are
// left alone; they come from SetEnter and SetExit.
void TurnaroundPoint::Activate(BaseFloor* floor, bool start) {
  myFloor = floor;
  if (engine::Collider* c = myColl.get()) c->setEnabled(true);
  rate = 0.0f;
  rateSpeed = 1.0f;
  isStart = start;
  IsPassed = false;
  ExitPlayer = false;
  playerTrans = nullptr;
}

void TurnaroundPoint::SetEnter(const Vector3& direct) {
  startPos = transform()->position() + direct * transform()->localScale().x;
  startDirect = Flat(direct);
}

void TurnaroundPoint::SetExit(const Vector3& direct) {
  // Closer in than the entry point: at a scale of 5 the exit lies 3.5 from the centre, the entry
  // 5.
  exitPoint = transform()->position() + direct * transform()->localScale().x * 0.7f;
  exitDirect = Flat(direct);
}

void TurnaroundPoint::OnTriggerEnter(engine::Collider* other) {
  if (IsPassed || !IsPlayer(other) || !PlayerHooks::IsPlayingGame()) return;
  FloorPlayer* player = FloorPlayer::Find();
  engine::Transform* car = PlayerRoot();
  if (!player || !car) return;
  ExitPlayer = true;
  if (isStart && myFloor) player->SkipFloor(myFloor);
  playerTrans = car;
  // The car's real pose replaces the one from SetEnter, so steering starts from where it truly
  // came in; in the Ignore state the preset one stays.
  if (player->PlayerState() != FloorPlayer::Ignore) {
    startPos = car->position();
    startDirect = Flat(car->forward());
  }
  // The lower bound keeps the division in GetForward valid when the car enters right at the exit
  // point.
  maxDistance = std::max(0.01f, engine::V3::Distance(startPos, exitPoint));
}

void TurnaroundPoint::OnTriggerExit(engine::Collider* other) {
  if (!IsPlayer(other) || !PlayerHooks::IsPlayingGame()) return;
  FloorPlayer* player = FloorPlayer::Find();
  if (!player) return;
  const bool operational = player->PlayerState() == FloorPlayer::Operational;
  // Just after a continue the car may be put back out of the box; driving out of its far side
  // passes the point all the same, or the car would be steered along the lane for ever.
  engine::Transform* car = PlayerRoot();
  const bool ahead = car && myFloor && engine::V3::Dot(car->position() - transform()->position(), myFloor->Forward()) > 0.0f;
  if (operational && (!player->IsReactive() || ahead)) {
    IsPassed = true;
    ExitPlayer = false;
  } else if (player->IsReactive() && !isStart) {
    // The point stays unpassed and the turn is softened: even at a rate of 1 the blend goes only
    // 80% of the way to the exit direction.
    rateSpeed = 0.8f;
  }
}

Vector3 TurnaroundPoint::GetForward() {
  engine::Transform* car = playerTrans.get();
  // Before any car has entered there is nothing to measure, so the exit direction is the answer.
  if (!car) return exitDirect;
  const Vector3 p = car->position();
  // Share of the way covered: with a maxDistance of 10 and 4 left to go, the rate is 0.6.
  rate = 1.0f - engine::Mathf::Clamp01(engine::V3::Distance(exitPoint, p) / maxDistance);
  const Vector3 a = engine::V3::Lerp(car->forward(), engine::V3::Normalize(exitPoint - p), 0.6f);
  const Vector3 b = engine::V3::Lerp(startDirect, exitDirect, rate * rateSpeed);
  // The planned turn weighs 70%, and the pull from the car's own heading toward the exit point
  // 30%, which corrects a car that is off the line. The result is not normalised.
  return engine::V3::Lerp(a, b, 0.7f);
}

void TurnaroundPoint::Reflect(engine::FieldVisitor& v) { v.Field("myColl", myColl); }

CROSSWAY_REGISTER_COMPONENT(TurnaroundPoint);
