#include "game/stage/sides/TrainRoad.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/stage/sides/RailRoad.h"
#include "game/traffic/CrossingAlarm.h"

void TrainRoad::Place(const LevelTable::Floor& floorInfo) {
  AirSpace::Place(floorInfo);
  isCrash = false;
  if (auto* rail = dynamic_cast<RailRoad*>(mySide.get())) {
    // A record may lengthen the pauses between trains (the first crossings are gentle).
    if (CrossingAlarm* alarm = rail->Alarm()) alarm->setMaxDuration(static_cast<float>(floorInfo.freeParam1));
    rail->Activate(this);
  }
}

void TrainRoad::OnCrash() {
  if (isCrash) return;
  isCrash = true;
  if (BaseSide* side = mySide.get()) side->OnCrash();
}

CROSSWAY_REGISTER_COMPONENT(TrainRoad);
