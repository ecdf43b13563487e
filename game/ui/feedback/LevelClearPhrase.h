#pragma once
// The level-clear headline ("Level 5 Passed!"), written when it is activated.

#include "game/ui/TextParts.h"

namespace Korvane {

class LevelClearPhrase : public engine::Script<LevelClearPhrase, TextParts> {
 public:
  static constexpr const char* kPhraseKey = "clear.pass";
  void OnActivate() override;
};

}  // namespace Korvane
