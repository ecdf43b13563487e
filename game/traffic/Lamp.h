#pragma once
// The two-lamp flasher of a level crossing: the lamps are the sprites below it, lit in turn.

#include <vector>

#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Script.h"

class Lamp : public engine::Script<Lamp> {
 public:
  void Awake() override;
  /// Every lamp off.
  void Init();
  /// The first lamp lit, the second dark.
  void StartFrash();
  /// The first two lamps swap.
  void Frash();
  void EndFrash() { Init(); }

  /// Whether lamp i is lit; false for a lamp that is not there.
  bool IsLit(size_t i) const;
  size_t Count() const { return lamps.size(); }

 private:
  void Set(size_t i, bool on);

  std::vector<engine::SpriteRenderer*> lamps;
};
