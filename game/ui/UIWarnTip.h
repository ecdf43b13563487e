#pragma once
// Fills the text beside it with one of the hints 2000 to 2009, chosen at random when it starts.

#include "engine/scene/Script.h"

class UIWarnTip : public engine::Script<UIWarnTip> {
 public:
  static constexpr int START_ID = 2000;
  static constexpr int END_ID = 2009;
  void Start() override;
  int shownId() const { return shownId_; }

 private:
  int shownId_ = 0;
};
