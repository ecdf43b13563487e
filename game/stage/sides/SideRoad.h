#pragma once
// A cross street laid on a floor: vehicles enter alternately from the left (far half) and the
// right (near half) at a fixed gap per piece, a few are on the street from the start, and a crash
// silences the piece for the rest of its life.

#include <functional>

#include "engine/scene/Routine.h"
#include "game/stage/SpawnerType.h"
#include "game/stage/sides/BaseSide.h"

namespace engine {
class Renderer;
}
class BaseFloor;

class SideRoad : public engine::Script<SideRoad, BaseSide> {
 public:
  using Interval = std::function<float()>;
  using Korvane::MapObject::Activate;

  /// Starts the piece for a floor of the chain.
  virtual void Activate(BaseFloor* floor, Interval spawnInterval);
  /// Starts the piece for a floor of these sizes (the chain's entry uses it too).
  void ActivateFor(Korvane::MapObject* floor, float roadLength, float roadWidth, int slopeAngle,
                   Interval spawnInterval);
  void UpdateSpeedRate(float rate) { speedRate = rate; }
  void UpdateSpawnInterval(Interval interval);
  void OnCrash() override;
  void OnDeactivate() override;
  virtual void UpdateSideRoadColor();
  /// Lane entry point: the right or left end of the street, with isShift moved into the near
  /// (right) or far (left) half.
  virtual engine::Vector3 GetMaxPos(bool isRight, bool isShift) const;
  /// The street's direction toward its right end, and the heading of the floor it crosses.
  engine::Vector3 StreetRight() const;
  float StreetHeading() const;
  /// Whether the street turns with a turned floor; a straight one keeps world axes exactly.
  bool IsTurned() const;
  /// Takes a vehicle of the level's kinds and sends it along the street.
  void PutObstacle(const engine::Vector3& spawnPos, bool isRightLane);

  /// The vehicle kind for a zero-based level and a draw v in [0, 1).
  static Korvane::SpawnerType ObstacleKind(int level, float v);

  bool IsCrash() const { return isCrash; }
  float SpeedRate() const { return speedRate; }
  int CurrentLevel() const { return currentLevel; }
  Korvane::MapObject* MyFloor() const { return myFloor.get(); }
  engine::Renderer* SideFloor() const { return sideFloor.get(); }

  void Reflect(engine::FieldVisitor& v) override;

 protected:
  virtual engine::Routine SpawnObstacle(Interval interval);
  engine::Routine FirstTraffic();
  void StopSpawn();

  struct OwnHandle {
    engine::RoutineHandle handle;
    OwnHandle() = default;
    OwnHandle(const OwnHandle&) {}
    OwnHandle& operator=(const OwnHandle&) { return *this; }
  };

  engine::Ref<engine::Renderer> sideFloor;
  float speedRate = 1.0f;
  bool isCrash = false;
  engine::Ref<Korvane::MapObject> myFloor;
  int currentLevel = 0;
  engine::Vector3 centerPos{0.0f};
  OwnHandle obstacleCor;
  float roadLength = 40.0f;
  float roadWidth = 3.0f;
  int slopeAngle = 0;
};

/// A highway: faster, denser traffic, pillars in the scheme's tree colour, and one more grass
/// strip with scenery beyond it.
class Highway : public engine::Script<Highway, SideRoad> {
 public:
  void Awake() override;
  using SideRoad::Activate;
  void Activate(BaseFloor* floor, Interval spawnInterval) override;
  void Reflect(engine::FieldVisitor& v) override;

 private:
  engine::Ref<engine::Transform> pillerParent;
};

/// A tunnel mouth: vehicles that drive in are gone.
class Tunnel : public engine::Script<Tunnel> {
 public:
  void Awake() override;
  void OnTriggerEnter(engine::Collider* other) override;
};
