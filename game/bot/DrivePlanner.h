#pragma once
// The autopilot's judgement: given the car's path ahead and the vehicles in sight, keep the finger
// down or lift it. The choices are played forward over a short horizon with the car's own speed
// rules and guesses of where each vehicle will be (on as it drives, turning as it was seen to
// turn). The finger stays down while some later lift still brings the car to a stand clear of
// everything (a moment later, or once through a gap), or it runs into nothing anyway; otherwise it
// lifts if lifting avoids a contact or puts it off.

#include <span>
#include <vector>

#include "engine/core/Math.h"

namespace bot {

struct SeenVehicle {
  engine::Vector3 center{0.0f};
  engine::Vector3 halfExtents{0.0f};  // axis-aligned, world space
  engine::Vector3 velocity{0.0f};     // units per second, as watched over the last frames
  float turnRate = 0.0f;              // radians per second its heading turns (round a circle)
};

/// Where a vehicle will be after `seconds`, turning on as it was seen to turn.
engine::Vector3 PredictedCenter(const SeenVehicle& v, float seconds);

struct CarMotion {
  /// The way the car will drive: its position first, then the points it steers through.
  std::vector<engine::Vector3> path;
  float speed = 0.0f;  // now
  float maxSpeed = 12.0f;
  // The car eases towards top speed while the finger is down and to a stand once it lifts, each
  // over a fixed time whatever the speed it starts from (its speed gap shrinks as (1 - t/T)²).
  float pushSeconds = 1.1f;
  float stopSeconds = 0.6f;
  float radius = 0.6f;  // half the car's width, plus the margin kept to others
  float halfLength = 1.0f;
  float drawnHalfWidth = 0.48f;  // half the car's width as drawn, with no margin

  /// How far the car runs once the finger lifts.
  float StopDistance() const;
  /// Seconds to cover `distance` with the finger held from now.
  float TimeToCover(float distance) const;
};

enum class Finger { Down, Up };

struct Verdict {
  Finger finger = Finger::Down;
  float hitIfDown = -1.0f;  // seconds to the first contact, -1 for none within the horizon
  float hitIfUp = -1.0f;
  float hitIfLiftedSoon = -1.0f;  // down now, lifted after the reaction time
};

struct PlannerSettings {
  float horizon = 3.0f;  // seconds looked ahead
  float step = 1.0f / 30.0f;
  float margin = 0.25f;   // extra room around every vehicle
  float reaction = 0.1f;  // seconds between a decision and the next one taking hold
};

/// Where the car is after driving `distance` along the path (past its end: straight on).
engine::Vector3 PointAlong(std::span<const engine::Vector3> path, float distance, engine::Vector3* heading = nullptr);

/// Seconds until the car, driven with the finger held as given, first touches a vehicle; -1 if it
/// does not within the horizon.
float TimeToContact(const CarMotion& car, std::span<const SeenVehicle> vehicles, Finger finger,
                    const PlannerSettings& settings);
/// The same with the finger held down for `liftAfter` seconds and lifted from then on.
float TimeToContactLiftingAfter(const CarMotion& car, std::span<const SeenVehicle> vehicles, float liftAfter,
                                const PlannerSettings& settings);

Verdict Decide(const CarMotion& car, std::span<const SeenVehicle> vehicles, const PlannerSettings& settings = {});

}  // namespace bot
