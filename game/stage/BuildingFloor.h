#pragma once
// A building floor: a house stands on either side of the road, clear of the road, the streets
// and the traffic signal around it, with the trees of its strip making room.

#include <vector>

#include "engine/scene/Routine.h"
#include "game/stage/AirSpace.h"

class BuildingFloor : public engine::Script<BuildingFloor, AirSpace> {
 public:
  void Place(const LevelTable::Floor& floorInfo) override;
  void OnDeactivate() override;

  /// Whether a house of this floor stands on that side.
  bool HasHouse(bool right) const;
  /// The houses standing for this floor.
  std::vector<Korvane::MapObject*> Houses() const;

  /// Space kept between the road's edge and a house.
  static constexpr float HOUSE_MARGIN = 0.6f;

 private:
  struct Placed {
    engine::Ref<Korvane::MapObject> house;
    engine::Vector3 at;
    bool right = false;
  };

  engine::Routine PutHouses();
  bool PutHouse(bool right);
  /// Still this floor's: a house taken back by another floor's clearing may stand elsewhere now.
  static bool StillHere(const Placed& p);

  std::vector<Placed> placed;
  engine::RoutineHandle housesCor;
};
