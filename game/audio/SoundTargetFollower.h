#pragma once
// Keeps a sound channel's object on a moving target (a crossing, a train), position only.

#include "engine/scene/Script.h"
#include "engine/scene/Transform.h"

namespace Korvane {

class SoundTargetFollower : public engine::Script<SoundTargetFollower> {
 public:
  /// Sets the target and jumps to it.
  void UpdateTargetInTheMoment(engine::Transform* newTarget);
  void UpdateIsTrack(bool isTrack) { playTracking = isTrack; }
  bool IsTracking() const { return playTracking; }
  engine::Transform* Target() const { return target.get(); }

  // Before the audio system reads positions in its own late update.
  void LateUpdate() override;

 private:
  engine::Ref<engine::Transform> target;
  bool playTracking = false;
};

}  // namespace Korvane
