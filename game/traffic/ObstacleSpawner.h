#pragma once
// A timed traffic generator: spawns vehicles of kinds drawn by level at its own position, facing
// its own forward direction, until its floor has seen a crash.

#include <functional>

#include "game/stage/BaseFloor.h"
#include "game/stage/MapObject.h"

class Obstacle;

class ObstacleSpawner : public engine::Script<ObstacleSpawner, Korvane::MapObject> {
 public:
  using Interval = std::function<float()>;

  void Awake() override;
  void OnDeactivate() override;

  /// Spawns with gaps of a uniform [1.1, 2.2] s.
  void Activate(BaseFloor* owner, float speedRate, bool putFirstObstacle);
  void Activate(BaseFloor* owner, float speedRate, Interval interval, bool putFirstObstacle);
  /// Stops spawning and goes back to the pool.
  void Deactivate() override;
  /// Stops spawning for good.
  void OnCrash();

  Korvane::SpawnerType GetSpawnerType() const;
  Obstacle* Spawn(const engine::Vector3& spawnPos);
  Obstacle* Spawn(Korvane::SpawnerType type, const engine::Vector3& spawnPos);

  /// The kind of `v` in [0, 1) at a shown level.
  static Korvane::SpawnerType KindFor(int shownLevel, float v);

  int CurrentLevel() const { return currentLevel; }
  bool IsCrash() const { return isCrash; }
  float LaneLength() const { return laneLength; }
  BaseFloor* Owner() const { return owner.get(); }

  void Reflect(engine::FieldVisitor& v) override;

 private:
  engine::Routine SpawnRoutine(Interval interval);
  engine::Routine FirstTrafficRoutine();

  engine::Ref<BaseFloor> owner;
  OwnHandle obstacleCor;
  OwnHandle firstCor;
  int currentLevel = 1;
  float speedRate = 1.0f;
  float laneLength = 10.0f;
  /// Above 0 every vehicle drives at this speed (times the rate), whatever its kind: on a circle
  /// a faster kind would run into the slower one ahead.
  float pace = 0.0f;
  bool isCrash = false;
};
