#pragma once
// What the prop rules need to know and do about the current run; the game controller answers.

#include "game/economy/PropType.h"

class PropRun {
 public:
  virtual ~PropRun() = default;
  /// The prop's effect is running, or armed for the next start.
  virtual bool IsUse(PropType prop) const = 0;
  /// The prop was switched on since the controller last cleared its flags.
  virtual bool IsUsed(PropType prop) const = 0;
  /// Marks the prop in use and used; starts its timer when a run is going on.
  virtual void Use(PropType prop) = 0;
  /// Shows the prop's countdown widget (only during a run).
  virtual void UseProp(PropType prop) = 0;
};
