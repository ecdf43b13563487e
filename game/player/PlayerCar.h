#pragma once
// Builds the player's car object: the body, every part of the car and the driving values it is
// tuned with. The scene names it "Player", the name the road and the camera look for.

#include "engine/core/Math.h"

namespace engine {
class GameObject;
}
class PlayerMover;

namespace PlayerCar {

/// Full speed in units a second: four floors a second.
inline constexpr int kBaseMaxSpeed = 12;
/// Seconds from standstill to full speed along an ease-out curve.
inline constexpr float kPushDuration = 1.1f;
/// Seconds from full speed to standstill; about 2.4 units of travel, under one floor.
inline constexpr float kStopDuration = 0.6f;

/// A new root object "Player" at `position`, facing +z, with its parts added but not prepared.
engine::GameObject* Create(const engine::Vector3& position = engine::V3::zero);
/// The tuned speed curves, durations and engine-sound pitch.
void ApplyDrivingSettings(PlayerMover& mover);

}  // namespace PlayerCar
