#include "game/stage/sides/Road.h"

#include "engine/core/Random.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/stage/sides/SideRoad.h"

void Road::Place(const LevelTable::Floor& floorInfo) {
  AirSpace::Place(floorInfo);
  if (auto* side = dynamic_cast<SideRoad*>(mySide.get())) {
    // One gap per street, drawn once.
    float interval = engine::Random::Range(1.5f, 4.0f);
    side->Activate(this, [interval] { return interval; });
  }
}

void Road::OnCrash() {
  if (auto* side = mySide.get()) side->OnCrash();
}

CROSSWAY_REGISTER_COMPONENT(Road);
