#pragma once
// The railway across a train floor: its crossing alarm sends trains along it, all from the side
// drawn when the floor is made, until a crash on it.

#include "engine/render/MeshRenderer.h"
#include "game/stage/SpawnerType.h"
#include "game/stage/sides/BaseSide.h"
#include "game/traffic/ITrainRoad.h"

class BaseFloor;
class CrossingAlarm;

class RailRoad : public engine::Script<RailRoad, BaseSide>, public ITrainRoad {
 public:
  using Korvane::MapObject::Activate;

  void Awake() override;
  /// Starts the railway for a floor of the chain.
  virtual void Activate(BaseFloor* floor);
  void OnDeactivate() override;
  void OnCrash() override;
  void SpawnTrain() override;
  virtual void SpawnObstacle(Korvane::SpawnerType type, const engine::Vector3& spawnPos, bool isRightLane,
                             float distance, float speedRate);
  /// The railway's end on the right or left, with isShift moved into the near or far half.
  virtual engine::Vector3 GetMaxPos(bool isRight, bool isShift) const;

  bool IsRight() const { return isRight; }
  bool IsCrash() const { return isCrash; }
  CrossingAlarm* Alarm() const { return alarm; }
  BaseFloor* MyFloor() const { return myFloor.get(); }

  void Reflect(engine::FieldVisitor& v) override;

 protected:
  engine::Ref<BaseFloor> myFloor;
  /// The ballast under the track, in the scheme's stone colour.
  engine::Ref<engine::MeshRenderer> bed;
  CrossingAlarm* alarm = nullptr;
  bool isRight = false;
  bool isCrash = false;
};
