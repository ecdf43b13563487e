/*
 * Lets an object ride on a target by running the shared tracking step in a routine. StartTrack
 * stores the rider and starts the loop, which runs until tracking is switched off or the target is
 * gone or inactive, and then deactivates the rider. The target has to be set before the loop's
 * first pass, or that pass ends the ride.
 */
#include "game/presentation/camera/TargetTrackerCorutine.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/stage/MapObject.h"

CROSSWAY_REGISTER_COMPONENT(TargetTrackerCorutine);

void TargetTrackerCorutine::StartTrack(Korvane::MapObject* newUser) {
  user = newUser;
  playTracking = true;
  // Stopping the old routine keeps a reused rider from being moved twice a frame.
  StopCoroutine(trackCor);
  trackCor = StartCoroutine(Track());
}

void TargetTrackerCorutine::StopTrack() {
  playTracking = false;
  StopCoroutine(trackCor);
  trackCor = {};
}

engine::Routine TargetTrackerCorutine::Track() {
  while (true) {
    // Switching off through UpdateIsTrack(false) ends here and deactivates the rider, unlike
    // StopTrack, which stops the routine before it gets this far.
    if (!playTracking || !target || !target->gameObject()->activeInHierarchy()) {
      // Cleared first, so IsTracking() is already false while the rider deactivates.
      trackCor = {};
      if (user) user->Deactivate();
      co_return;
    }
    Korvane::TargetTracker::Step(transform(), target.get(), trackType, trackMethod, basePos, speed, hasLimitHeight,
                                 heightRange, isSyncDirection, 1.0f);
    co_await engine::NextFrame{};
  }
}

void TargetTrackerCorutine::UpdateTargetInTheMoment(engine::Transform* newTarget) {
  target = newTarget;
  if (!target) return;
  engine::Vector3 g = target->position();
  if (trackType == TrackType::DiffSync) g += basePos;
  transform()->setPosition(g);
}

float TargetTrackerCorutine::CurrentDistance() const {
  return target ? engine::V3::Distance(transform()->position(), target->position()) : 0.0f;
}

void TargetTrackerCorutine::Reflect(engine::FieldVisitor& v) {
  v.Field("playTracking", playTracking);
  v.Field("isSyncDirection", isSyncDirection);
  v.Field("target", target);
  v.Field("speed", speed);
  v.Field("trackType", trackType);
  v.Field("trackMethod", trackMethod);
  v.Field("basePos", basePos);
  v.Field("hasLimitHeight", hasLimitHeight);
  v.Field("heightRange", heightRange);
  v.Field("user", user);
}
