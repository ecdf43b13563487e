/*
 * Drives a flasher through the first two child sprites, relying on IsLit and Set to ignore an
 * index that is not there.
 */
#include "game/traffic/Lamp.h"

#include "engine/scene/ComponentRegistry.h"

void Lamp::Awake() {
  lamps = GetComponentsInChildren<engine::SpriteRenderer>(true);
  Init();
}

void Lamp::Init() {
  for (auto* l : lamps) l->setEnabled(false);
}

void Lamp::StartFrash() {
  Set(0, true);
  Set(1, false);
}

void Lamp::Frash() {
  // Lamp 0 alone decides; lamp 1 takes its old state.
  const bool first = IsLit(0);
  Set(0, !first);
  Set(1, first);
}

bool Lamp::IsLit(size_t i) const { return i < lamps.size() && lamps[i]->enabled(); }

void Lamp::Set(size_t i, bool on) {
  if (i < lamps.size()) lamps[i]->setEnabled(on);
}

CROSSWAY_REGISTER_COMPONENT(Lamp);
