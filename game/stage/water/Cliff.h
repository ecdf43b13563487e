#pragma once
// A gap in the road: the near part of the floor is open down to the bottom of a chasm, and only a
// car that keeps its speed clears it onto the ledge beyond. The fall trigger sits in the chasm.

#include <vector>

#include "engine/render/MeshRenderer.h"
#include "game/stage/BaseFloor.h"
#include "game/stage/sides/BaseSide.h"

class Cliff : public engine::Script<Cliff, BaseFloor> {
 public:
  /// How far below the road the chasm's own ground strip lies.
  static constexpr float CHASM_DEPTH = 8.0f;

  void Place(const LevelTable::Floor& floorInfo) override;
  void UpdateCenterColor() override;
  void OnDeactivate() override;

  BaseSide* MySide() const { return mySide.get(); }

  void Reflect(engine::FieldVisitor& v) override;

 private:
  engine::Ref<engine::MeshRenderer> centerFloor;
  std::vector<engine::Ref<engine::MeshRenderer>> deepTerrian;
  engine::Ref<BaseSide> mySide;
};
