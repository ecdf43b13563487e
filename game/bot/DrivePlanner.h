#pragma once
// The autopilot's judgement: given the car's path ahead and the vehicles in sight, keep the finger
// down or lift it. Both choices are played forward over a short horizon with the car's own speed
// rules and straight-line guesses of where each vehicle will be; the finger stays down unless
// that runs into a vehicle and lifting it does not (or hits later).

#include <span>
#include <vector>

#include "engine/core/Math.h"

namespace bot {

struct SeenVehicle {
  engine::Vector3 center{0.0f};
  engine::Vector3 halfExtents{0.0f};  // axis-aligned, world space
  engine::Vector3 velocity{0.0f};     // units per second, as watched over the last frames
};

struct CarMotion {
  /// The way the car will drive: its position first, then the points it steers through.
  std::vector<engine::Vector3> path;
  float speed = 0.0f;     // now
  float maxSpeed = 12.0f;
  float accelerate = 11.0f;  // units per second², finger down
  float brake = 20.0f;       // units per second², finger up
  float radius = 0.6f;       // half the car's width, plus the margin kept to others
  float halfLength = 1.0f;
};

enum class Finger { Down, Up };

struct Verdict {
  Finger finger = Finger::Down;
  float hitIfDown = -1.0f;  // seconds to the first contact, -1 for none within the horizon
  float hitIfUp = -1.0f;
};

struct PlannerSettings {
  float horizon = 2.5f;  // seconds looked ahead
  float step = 1.0f / 30.0f;
  float margin = 0.35f;  // extra room around every vehicle
};

/// Where the car is after driving `distance` along the path (past its end: straight on).
engine::Vector3 PointAlong(std::span<const engine::Vector3> path, float distance, engine::Vector3* heading = nullptr);

/// Seconds until the car, driven with the finger held as given, first touches a vehicle; -1 if it
/// does not within the horizon.
float TimeToContact(const CarMotion& car, std::span<const SeenVehicle> vehicles, Finger finger,
                    const PlannerSettings& settings);

Verdict Decide(const CarMotion& car, std::span<const SeenVehicle> vehicles, const PlannerSettings& settings = {});

}  // namespace bot
