#pragma once
// What a floor asks of the gimmick its record names: to prepare when the floor is placed and to
// hear of every vehicle the floor spawns. Gimmicks register under their template path.

#include <string>

class BaseFloor;
namespace Korvane {
class MapObject;
}

class FloorGimmick {
 public:
  virtual ~FloorGimmick() = default;
  virtual void Prepare(BaseFloor* floor) = 0;
  virtual void OnSpawnObstacle(Korvane::MapObject* obstacle) = 0;

  /// The gimmick registered under path; none when there is none.
  static FloorGimmick* Find(const std::string& path);
  /// Registers (or with none, forgets) the gimmick of path.
  static void Register(const std::string& path, FloorGimmick* gimmick);
};

/// What a floor asks of a vehicle it spawns (the traffic kinds implement it).
class FloorVehicle {
 public:
  virtual ~FloorVehicle() = default;
  virtual void Init(BaseFloor* floor, float distance, float speedRate) = 0;
};
