/*
 * Moves a burst to the given position, lets its tracker carry it along with the car and
 * deactivates it when playback ends. FollowPlayer prepares the tracker from both Awake and
 * PlayEffect. Finish is handed to Play as the completion callback and undoes the tracking.
 */
#include "game/scoring/collectables/PickupEffects.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/presentation/camera/TargetTracker.h"

CROSSWAY_REGISTER_COMPONENT(PickupBurst);
CROSSWAY_REGISTER_COMPONENT(CoinEffect);
CROSSWAY_REGISTER_COMPONENT(ChipEffect);
CROSSWAY_REGISTER_COMPONENT(KeyEffect);

void PickupBurst::Reflect(engine::FieldVisitor& v) { v.Field("targetTracker", targetTracker); }

void PickupBurst::Awake() {
  BaseEffect::Awake();
  if (!targetTracker) targetTracker = GetComponentInChildren<Korvane::TargetTracker>(true);
  FollowPlayer();
}

void PickupBurst::FollowPlayer() {
  Korvane::TargetTracker* tracker = targetTracker.get();
  if (!tracker) return;
  tracker->UpdateTrackType(Korvane::TargetTracker::TrackType::DiffSync);
  tracker->UpdateBasePos({0.0f, kFollowHeight, 0.0f});
  // A target already set is kept, so the search by name runs only while there is none.
  if (!tracker->Target())
    if (engine::GameObject* car = engine::GameObject::Find("Player")) tracker->UpdateTarget(car->transform());
}

void PickupBurst::PlayEffect(const std::any& param) {
  // The cast yields null for another type, and the burst then plays where it stands.
  if (const auto* pos = std::any_cast<engine::Vector3>(&param)) transform()->setPosition(*pos);
  // Pools made before the car was placed find it now.
  FollowPlayer();
  // Without a target, tracking stays off.
  if (Korvane::TargetTracker* tracker = targetTracker.get()) tracker->UpdateIsTrack(tracker->Target() != nullptr);
  Play([this] { Finish(); });
}

void PickupBurst::Finish() {
  if (Korvane::TargetTracker* tracker = targetTracker.get()) tracker->UpdateIsTrack(false);
  gameObject()->SetActive(false);
}
