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
    // A level may set its street's pace: the gap between vehicles in milliseconds and their speed
    // rate, so that traffic eases the first levels and never outruns the player's sight.
    if (floorInfo.freeParam1 > 0) {
      const float authored = static_cast<float>(floorInfo.freeParam1) / 1000.0f;
      side->UpdateSpawnInterval([authored] { return authored; });
    }
    if (floorInfo.freeParam3 > 0.0f) side->UpdateSpeedRate(floorInfo.freeParam3);
  }
}

void Road::OnCrash() {
  if (auto* side = mySide.get()) side->OnCrash();
}

CROSSWAY_REGISTER_COMPONENT(Road);
