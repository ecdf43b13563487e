#pragma once
// Lays its children out mirrored for a right-to-left language: each direct child's x (and its
// anchors) is reflected about the centre. Applying the same direction twice changes nothing.

#include "engine/scene/Script.h"

class UIMirrorLayout : public engine::Script<UIMirrorLayout> {
 public:
  void SetRightToLeft(bool rtl);
  bool rightToLeft() const { return mirrored_; }

  /// The layout of an object (none: nothing happens).
  static void Apply(engine::GameObject* root, bool rtl);

 private:
  void Flip();
  bool mirrored_ = false;
};
