/*
 * Switches a map object on and off and animates its position, scale and rotation. Each timed call
 * ends in Animate, which stores start, end and curve in the family's track and starts DoAnimation;
 * that routine has Apply write the value once a frame until the rate is 1. World and local
 * position share a track, and so do world and local rotation, so a new move of either kind
 * replaces the other, while position, scale and rotation can run side by side.
 */
#include "game/stage/MapObject.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Time.h"
#include "game/core/AppConst.h"

namespace Korvane {

using engine::AnimationCurve;
using engine::Vector3;

void MapObject::Awake() {
  // Hide is virtual and empty in the base, so the flag has an effect only for types that override
  // it.
  if (hideOnAwake) Hide();
}

void MapObject::Activate() {
  if (!CanActivate()) return;
  gameObject()->SetActive(true);
  OnActivate();
}

// The kind is stored before OnActivate, so an override can already read it there. When CanActivate
// refuses, neither the kind nor the active state is changed here.
void MapObject::Activate(SpawnerType type) {
  if (!CanActivate()) return;
  mySpawnerType = type;
  gameObject()->SetActive(true);
  OnActivate();
}

void MapObject::Deactivate() {
  // The hook runs before the object is switched off, so an override can still finish its work
  // ahead of that.
  OnDeactivate();
  gameObject()->SetActive(false);
}

bool MapObject::IsNearPlayer() const {
  if (AppConst::IsStageEditor) return false;
  // One reference serves all map objects; the search by name is repeated only while it tests
  // empty.
  static engine::Ref<engine::GameObject> player;
  if (!player) player = engine::GameObject::Find("Player");
  if (!player) return false;
  // Negative while the player is still short of the object. With the object at z 100, a player at
  // 60 gives -40 and is near, one at 40 gives -60 and is not, and one at 104 has passed it by 4
  // and is not.
  float d = player->transform()->position().z - MyWorldPos().z;
  return -50.0f < d && d < 3.0f;
}

Vector3 MapObject::Current(Family family) const {
  switch (family) {
    case Family::WorldPos: return MyWorldPos();
    case Family::LocalPos: return MyLocalPos();
    case Family::Scale: return MyScale();
    case Family::WorldRotation: return MyWorldRotation();
    case Family::LocalRotation: return MyLocalRotation();
  }
  return Vector3(0.0f);
}

// Hands out pointers to the members themselves, so what Animate writes is what Apply reads each
// frame. The default covers both rotation families.
MapObject::Track MapObject::TrackOf(Family family) {
  switch (family) {
    case Family::WorldPos:
    case Family::LocalPos: return {&startPos, &endPos, &movementCor, &movingCurve};
    case Family::Scale: return {&startScale, &endScale, &scaleCor, &scalingCurve};
    default: return {&startRotation, &endRotation, &rotationCor, &turningCurve};
  }
}

void MapObject::Animate(Family family, const AnimationCurve& curve, const Vector3& ideal, float duration,
                        Finish onFinish) {
  // DoAnimation divides by the duration. With 0.001 a frame of 0.016 s gives 16, clamped to 1, so
  // the end value is reached in one step.
  if (duration <= 0.0f) duration = 0.001f;
  // The start is the live transform value, so a move that interrupts another goes on from where
  // that one had got to.
  const Track track = TrackOf(family);
  *track.start = Current(family);
  *track.end = ideal;
  // The old routine reads the same track, so it must not run on beside the new one. Its onFinish
  // is dropped with it.
  StopCoroutine(track.cor->handle);
  *track.curve = curve;
  track.cor->handle = StartCoroutine(DoAnimation(family, duration, std::move(onFinish)));
}

void MapObject::Apply(Family family, float rate) {
  const Track track = TrackOf(family);
  const AnimationCurve& c = *track.curve;
  // A curve of length 0 means linear: at rate 0.25 a move from 0 to 8 stands at 2. With a curve,
  // the object lands on the end value only if the curve gives 1 at rate 1.
  float t = c.length() > 0 ? c.Evaluate(rate) : rate;
  // Rotations are blended as plain angles, not along the shortest turn: from 350 to 10 the halfway
  // value is 180.
  Vector3 value = engine::V3::Lerp(*track.start, *track.end, t);
  switch (family) {
    case Family::WorldPos: MyTrans()->setPosition(value); break;
    case Family::LocalPos: MyTrans()->setLocalPosition(value); break;
    case Family::Scale: MyTrans()->setLocalScale(value); break;
    case Family::WorldRotation: setMyWorldRotation(value); break;
    case Family::LocalRotation: setMyLocalRotation(value); break;
  }
}

engine::Routine MapObject::DoAnimation(Family family, float duration, Finish onFinish) {
  float timer = 0.0f;
  float rate = 0.0f;
  while (rate < 1.0f) {
    // The rate comes from the summed time, not from a step count. With a duration of 0.5 and
    // frames of 0.2 s it runs 0.4, 0.8, then 1.2 clamped to 1, so the end is never overshot in
    // time.
    timer += engine::Time::deltaTime();
    rate = engine::Mathf::Clamp01(timer / duration);
    Apply(family, rate);
    co_await engine::NextFrame{};
  }
  if (onFinish) onFinish();
}

void MapObject::MoveWorldPos(const Vector3& idealPos, float duration, Finish onFinish) {
  Animate(Family::WorldPos, movementCurve, idealPos, duration, std::move(onFinish));
}
void MapObject::MoveWorldPos(const Vector3& start, const Vector3& idealPos, float duration, Finish onFinish) {
  // Sets the start at once, because Animate takes its start from the transform. The other
  // overloads with a start value work the same way.
  MoveWorldPos(start);
  MoveWorldPos(idealPos, duration, std::move(onFinish));
}
void MapObject::MoveWorldPos(const AnimationCurve& curve, const Vector3& idealPos, float duration, Finish onFinish) {
  // The given curve serves this move only; movementCurve stays as it was for later ones.
  Animate(Family::WorldPos, curve, idealPos, duration, std::move(onFinish));
}

void MapObject::MoveLocalPos(const Vector3& idealPos, float duration, Finish onFinish) {
  Animate(Family::LocalPos, movementCurve, idealPos, duration, std::move(onFinish));
}
void MapObject::MoveLocalPos(const Vector3& start, const Vector3& idealPos, float duration, Finish onFinish) {
  MoveLocalPos(start);
  MoveLocalPos(idealPos, duration, std::move(onFinish));
}
void MapObject::MoveLocalPos(const AnimationCurve& curve, const Vector3& idealPos, float duration, Finish onFinish) {
  Animate(Family::LocalPos, curve, idealPos, duration, std::move(onFinish));
}

void MapObject::ChangeScale(const Vector3& idealScale, float duration, Finish onFinish) {
  Animate(Family::Scale, scaleCurve, idealScale, duration, std::move(onFinish));
}
void MapObject::ChangeScale(const Vector3& start, const Vector3& idealScale, float duration, Finish onFinish) {
  ChangeScale(start);
  ChangeScale(idealScale, duration, std::move(onFinish));
}
void MapObject::ChangeScale(const AnimationCurve& curve, const Vector3& idealScale, float duration, Finish onFinish) {
  Animate(Family::Scale, curve, idealScale, duration, std::move(onFinish));
}

void MapObject::UpdateWorldRotation(const Vector3& idealRotation, float duration, Finish onFinish) {
  Animate(Family::WorldRotation, rotationCurve, idealRotation, duration, std::move(onFinish));
}
void MapObject::UpdateWorldRotation(const Vector3& start, const Vector3& idealRotation, float duration,
                                    Finish onFinish) {
  UpdateWorldRotation(start);
  UpdateWorldRotation(idealRotation, duration, std::move(onFinish));
}
void MapObject::UpdateWorldRotation(const AnimationCurve& curve, const Vector3& idealRotation, float duration,
                                    Finish onFinish) {
  Animate(Family::WorldRotation, curve, idealRotation, duration, std::move(onFinish));
}

void MapObject::UpdateLocalRotation(const Vector3& idealRotation, float duration, Finish onFinish) {
  Animate(Family::LocalRotation, rotationCurve, idealRotation, duration, std::move(onFinish));
}
void MapObject::UpdateLocalRotation(const Vector3& start, const Vector3& idealRotation, float duration,
                                    Finish onFinish) {
  UpdateLocalRotation(start);
  UpdateLocalRotation(idealRotation, duration, std::move(onFinish));
}
void MapObject::UpdateLocalRotation(const AnimationCurve& curve, const Vector3& idealRotation, float duration,
                                    Finish onFinish) {
  Animate(Family::LocalRotation, curve, idealRotation, duration, std::move(onFinish));
}

// Only the settings are listed. Start, end and the running curves are rewritten by each animation.
void MapObject::Reflect(engine::FieldVisitor& v) {
  v.Field("mapObjType", mapObjType);
  v.Field("movementCurve", movementCurve);
  v.Field("scaleCurve", scaleCurve);
  v.Field("rotationCurve", rotationCurve);
  v.Field("hideOnAwake", hideOnAwake);
}

}  // namespace Korvane

CROSSWAY_REGISTER_COMPONENT(Korvane::MapObject);
