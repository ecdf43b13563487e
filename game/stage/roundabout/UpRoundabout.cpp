/*
 * Lets AirSpace place the floor first, then activates the side piece if it is a HighRoundabout,
 * and passes crashes on to it.
 */
#include "game/stage/roundabout/UpRoundabout.h"

#include "engine/scene/ComponentRegistry.h"
#include "game/stage/roundabout/HighRoundabout.h"

void UpRoundabout::Place(const LevelTable::Floor& floorInfo) {
  AirSpace::Place(floorInfo);
  if (auto* circle = dynamic_cast<HighRoundabout*>(mySide.get())) circle->Activate(this, floorInfo);
}

void UpRoundabout::OnCrash() {
  if (BaseSide* side = mySide.get()) side->OnCrash();
}

CROSSWAY_REGISTER_COMPONENT(UpRoundabout);
