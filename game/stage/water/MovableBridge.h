#pragma once
// The drawbridge: a leaf over the water that tilts up and down for ever. The leaf in front of a
// river opens toward it; any other leaf is turned round and pushed forward, so that it opens
// toward the floor before it and two leaves either side of a river meet over its middle.

#include <vector>

#include "engine/render/MeshRenderer.h"
#include "game/stage/AirSpace.h"

class MovableBridge : public engine::Script<MovableBridge, AirSpace> {
 public:
  static constexpr float WAIT_DOWN = 3.0f;
  static constexpr float TILT_TIME = 3.0f;
  static constexpr float WAIT_UP = 4.5f;
  static constexpr float TILT_ANGLE = -40.0f;
  /// How far a turned leaf is pushed forward, in floor depths.
  static constexpr float TURNED_SHIFT = 0.65f;
  /// Open further than this, in degrees, the tips have parted and the leaf is no road: a car
  /// drops off it into the water instead of climbing it as a ramp and jumping the river.
  static constexpr float DRIVABLE_ANGLE = 6.0f;

  /// Whether the record after this one is a river; set by the stage creator before placing.
  void UpdateState(bool isStart) { this->isStart = isStart; }
  bool IsStart() const { return isStart; }

  void OnActivate() override;
  void Place(const LevelTable::Floor& floorInfo) override;
  void UpdateCenterColor() override;
  void OnDeactivate() override;

  Korvane::MapObject* Bridge() const { return bridge.get(); }
  /// How far the leaf's tip stands up, in degrees (0 down, 40 up).
  float OpenAngle() const;
  /// Whether a car can drive on the leaf's deck now.
  bool IsDrivable() const;

  void Reflect(engine::FieldVisitor& v) override;

 private:
  engine::Routine MoveRoutine();
  void StartTilt(const engine::Vector3& from, const engine::Vector3& to);
  engine::Routine Tilt(engine::Vector3 from, engine::Vector3 to);
  void UpdateDeck();

  bool isStart = false;
  std::vector<engine::Ref<engine::MeshRenderer>> bridgePartsList;
  engine::Ref<Korvane::MapObject> bridge;
  /// The leaf's deck: player road like the floor's own surface.
  engine::Ref<engine::MeshRenderer> leafFloor;
  OwnHandle moveCor;
  OwnHandle tiltCor;
  /// The leaf's rest rotation as the template has it; a pooled leaf may come back turned or tilted.
  engine::Vector3 restRotation_{0.0f};
  bool hasRest_ = false;
  /// The leaf lying flat, turned or not.
  engine::Vector3 base_{0.0f};
};
