#pragma once
// How far through the level the run got, as a whole percentage followed by "% Completed".

#include "game/ui/TextParts.h"

class CurrentProgressText : public engine::Script<CurrentProgressText, Korvane::TextParts> {
 public:
  static constexpr const char* kCompletedKey = "continue.completed";
  void OnActivate() override;
};
