#pragma once
// The plain floor: a strip of player road with a side strip laid beside it by the ground manager.

#include "engine/render/MeshRenderer.h"
#include "game/stage/BaseFloor.h"
#include "game/stage/sides/BaseSide.h"
#include "game/stage/sides/SideType.h"

class AirSpace : public engine::Script<AirSpace, BaseFloor> {
 public:
  void OnActivate() override;
  void OnDeactivate() override;
  void Place(const LevelTable::Floor& floorInfo) override;
  /// Gives the floor's own surface the scheme's player-road material.
  void UpdateCenterColor() override;
  /// A traffic signal stands beside this floor's side strip.
  void PutTrafficSignal() { putTrafficSignal = true; }

  SideType MySideType() const { return sideType; }
  bool HasTrafficSignal() const { return putTrafficSignal; }
  BaseSide* MySide() const { return mySide.get(); }

  void Reflect(engine::FieldVisitor& v) override;

 protected:
  SideType sideType = SideType::Ground;
  bool putTrafficSignal = false;
  /// The floor's own surface; may be absent.
  engine::Ref<engine::MeshRenderer> centerFloor;
  engine::Ref<BaseSide> mySide;
};
