#pragma once
// The tutorial's street: dense, quick cross traffic until the player has shown the two gestures,
// then the traffic off screen is cleared and the rest comes sparsely.

#include "game/stage/sides/Road.h"

class TutorialStop : public engine::Script<TutorialStop, Road> {
 public:
  static constexpr float kDenseSpeedRate = 1.5f;
  /// The street is shorter than the others: its dense traffic reaches the car's path sooner.
  static constexpr float kStreetLengthRate = 0.8f;

  bool IsReleased = false;

  void Place(const LevelTable::Floor& floorInfo) override;
  /// Clears the way: vehicles out of sight go, and the gaps widen.
  void OnRelease();
};
