#pragma once
// A tracker driven by its own routine, for pooled objects that ride on something else (coins on
// traffic): when the ridden object goes inactive, the rider goes back to its pool.

#include "engine/scene/Routine.h"
#include "game/presentation/camera/TargetTracker.h"

namespace Korvane {
class MapObject;
}

class TargetTrackerCorutine : public engine::Script<TargetTrackerCorutine> {
 public:
  using TrackType = Korvane::TrackSettings::TrackType;
  using TrackMethod = Korvane::TrackSettings::TrackMethod;

  bool playTracking = false;
  bool isSyncDirection = true;
  engine::Ref<engine::Transform> target;
  int speed = 10;
  TrackType trackType = TrackType::Sync;
  TrackMethod trackMethod = TrackMethod::Lerp;
  engine::Vector3 basePos{0.0f};
  bool hasLimitHeight = false;
  engine::Vector2 heightRange{0.0f};
  engine::Ref<Korvane::MapObject> user;

  void Awake() override { basePos = transform()->position(); }

  void StartTrack(Korvane::MapObject* newUser);
  /// Stops following; the rider stays where it is and is not sent back.
  void StopTrack();

  void UpdateTarget(engine::Transform* newTarget) { target = newTarget; }
  void UpdateTargetInTheMoment(engine::Transform* newTarget);
  void UpdateBasePos(const engine::Vector3& pos) { basePos = pos; }
  void UpdateIsTrack(bool isTrack) { playTracking = isTrack; }
  void UpdateIsSyncDirection(bool isSync) { isSyncDirection = isSync; }
  void UpdateTrackType(TrackType newType) { trackType = newType; }
  void UpdateSpeed(int newSpeed) { speed = engine::Mathf::Clamp(newSpeed, 1, 20); }
  float CurrentDistance() const;
  engine::Transform* Target() const { return target.get(); }
  TrackType MyTrackType() const { return trackType; }
  bool IsTracking() const { return static_cast<bool>(trackCor); }

  void Reflect(engine::FieldVisitor& v) override;

 private:
  engine::Routine Track();
  engine::RoutineHandle trackCor;
};
