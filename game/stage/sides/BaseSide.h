#pragma once
// A piece laid beside a floor (grass strip, side road, river ...). Pieces that carry traffic
// react to a crash on them.

#include "game/stage/MapObject.h"

class BaseSide : public engine::Script<BaseSide, Korvane::MapObject> {
 public:
  virtual void OnCrash() {}
};
