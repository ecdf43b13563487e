/*
 * Snaps to a target once when it is set, then again each LateUpdate while playTracking is on.
 */
#include "game/audio/SoundTargetFollower.h"

namespace Korvane {

void SoundTargetFollower::UpdateTargetInTheMoment(engine::Transform* newTarget) {
  target = newTarget;
  // Null leaves the object where it was.
  if (newTarget) transform()->setPosition(newTarget->position());
}

void SoundTargetFollower::LateUpdate() {
  if (playTracking && target) transform()->setPosition(target->position());
}

}  // namespace Korvane
