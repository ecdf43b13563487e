#pragma once
// What the roundabout floor and the raised circle have in common: the circle's authored settings,
// its ring road, and the generator that sends vehicles in, round part of the circle and out.

#include <cstdint>
#include <memory>

#include "engine/scene/Fields.h"
#include "game/stage/LevelTable.h"
#include "game/stage/roundabout/ObstacleTurnaroundPoint.h"

class BaseFloor;
class EnvironmentManager;
class ObstacleSpawner;
namespace engine {
class Material;
}  // namespace engine
namespace Korvane {
class MeshMaker;
}  // namespace Korvane

class RoundaboutCircle {
 public:
  float Radius() const { return radius; }
  int StartAngle() const { return startAngle; }
  int EndAngle() const { return endAngle; }
  ObstacleSpawner* Generator() const;
  ObstacleTurnaroundPoint* EntrySwitch() const { return startObstacleTurnaroundPoint.get(); }

 protected:
  /// The ring road is as wide as the player's road, centred on the circle.
  static constexpr float kRingHalfWidth = 1.5f;

  /// Gives a template's whole part tree one material.
  static void Paint(engine::Transform* root, const std::shared_ptr<engine::Material>& mat);
  /// The layers the circle's vehicles are on, crashed or not.
  static uint32_t ObstacleMask();

  /// Keeps the authored angles: every placement adds the record's to these, not to the last placement's.
  void KeepAuthoredAngles();
  /// The record's angles and speed for this placement.
  void TakeFloorParams(const LevelTable::Floor& floorInfo);
  /// Lays the ring road's mesh in the player's road colour.
  void BuildRing(EnvironmentManager* env);
  /// Takes a generator from its pool, where the template puts it, sending its vehicles for `owner`.
  void StartGenerator(BaseFloor* owner);
  void CrashGenerator();
  /// Back to its pool with the floor: a new one is taken at the next placement.
  void StopGenerator();
  void ReflectCircle(engine::FieldVisitor& v);

  float radius = 25.0f;
  float sideRoadLength = 7.0f;
  int startAngle = 0;
  int endAngle = 0;
  engine::Ref<ObstacleTurnaroundPoint> startObstacleTurnaroundPoint;
  engine::Ref<ObstacleTurnaroundPoint> endObstacleTurnaroundPoint;
  engine::Ref<ObstacleSpawner> obstacleSpawner;
  engine::Ref<engine::Transform> obstaclePosTrans;
  engine::Ref<engine::Transform> roundPart;
  engine::Ref<Korvane::MeshMaker> ringMaker;
  float speedRate = 1.0f;
  bool circleBuilt = false;
  int baseStartAngle = 0;
  int baseEndAngle = 0;
};
