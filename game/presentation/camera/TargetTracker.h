#pragma once
// Follows a target transform: its position (or the position plus an offset), optionally its
// heading, by frame-rate-scaled interpolation so that the follower lags and catches up.

#include "engine/core/Math.h"
#include "engine/scene/Fields.h"
#include "engine/scene/Object.h"
#include "engine/scene/Script.h"

namespace Korvane {

/// The follow settings shared by the per-frame tracker and the routine-driven one.
struct TrackSettings {
  enum class TrackType { Sync = 0, DiffSync = 1 };
  enum class TrackMethod { Lerp = 0, Slerp = 1 };
};

class TargetTracker : public engine::Script<TargetTracker> {
 public:
  using TrackType = TrackSettings::TrackType;
  using TrackMethod = TrackSettings::TrackMethod;

  bool playTracking = false;
  bool isSyncDirection = true;
  engine::Ref<engine::Transform> target;
  int speed = 10;
  TrackType trackType = TrackType::Sync;
  TrackMethod trackMethod = TrackMethod::Lerp;
  engine::Vector3 basePos{0.0f};
  bool hasLimitHeight = false;
  engine::Vector2 heightRange{0.0f};

  void Awake() override { OnCreate(); }
  void Update() override { OnTick(); }
  virtual void OnCreate();
  virtual void OnTick();

  void UpdateTarget(engine::Transform* newTarget) { target = newTarget; }
  /// Sets the target and jumps onto it (with the offset for DiffSync).
  void UpdateTargetInTheMoment(engine::Transform* newTarget);
  void UpdateBasePos(const engine::Vector3& pos) { basePos = pos; }
  void UpdateIsTrack(bool isTrack) { playTracking = isTrack; }
  void UpdateIsSyncDirection(bool isSync) { isSyncDirection = isSync; }
  void UpdateTrackType(TrackType newType) { trackType = newType; }
  void UpdateSpeed(int newSpeed) { speed = engine::Mathf::Clamp(newSpeed, 1, 20); }
  float CurrentDistance() const;
  engine::Transform* Target() const { return target.get(); }
  TrackType MyTrackType() const { return trackType; }

  void Reflect(engine::FieldVisitor& v) override;

  /// One step of `self` toward the target; shared with the routine-driven tracker.
  static void Step(engine::Transform* self, const engine::Transform* target, TrackType type, TrackMethod method,
                   const engine::Vector3& basePos, int speed, bool hasLimitHeight, engine::Vector2 heightRange,
                   bool syncDirection, float rate);
  /// Where the follower heads for.
  engine::Vector3 GoalPoint() const;

 protected:
  void SyncPos(float rate);
};

}  // namespace Korvane

template <>
struct engine::EnumNames<Korvane::TrackSettings::TrackType> {
  static constexpr EnumName<Korvane::TrackSettings::TrackType> values[] = {
      {"Sync", Korvane::TrackSettings::TrackType::Sync}, {"DiffSync", Korvane::TrackSettings::TrackType::DiffSync}};
};
template <>
struct engine::EnumNames<Korvane::TrackSettings::TrackMethod> {
  static constexpr EnumName<Korvane::TrackSettings::TrackMethod> values[] = {
      {"Lerp", Korvane::TrackSettings::TrackMethod::Lerp}, {"Slerp", Korvane::TrackSettings::TrackMethod::Slerp}};
};
