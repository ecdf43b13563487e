/*
 * Passes calls from a PlayerTrace down to its right and left TireTrace, each of which drives its
 * own TrailRenderer. References set in the scene win, and Awake looks up just the empty ones. A
 * missing side or renderer is skipped, so the other side still works.
 */
#include "game/player/effects/PlayerTrace.h"

#include "engine/render/TrailRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

CROSSWAY_REGISTER_COMPONENT(TireTrace);
CROSSWAY_REGISTER_COMPONENT(PlayerTrace);

void TireTrace::Reflect(engine::FieldVisitor& v) { v.Field("trail", trail); }

void TireTrace::Awake() {
  if (!trail) trail = GetComponent<engine::TrailRenderer>();
}

void TireTrace::Activate() {
  if (engine::TrailRenderer* t = trail.get()) {
    // Cleared before it is enabled, so points left from the last use do not reappear.
    t->Clear();
    t->setEnabled(true);
  }
}

void TireTrace::Deactivate() {
  if (engine::TrailRenderer* t = trail.get()) t->setEnabled(false);
}

void TireTrace::UpdateLineWidth(float width) {
  if (engine::TrailRenderer* t = trail.get()) {
    t->setStartWidth(width);
    t->setEndWidth(width);
  }
}

void TireTrace::UpdateDistance(float dis) {
  // The position is read back first so that y and z keep their values.
  engine::Vector3 p = transform()->localPosition();
  p.x = dis;
  transform()->setLocalPosition(p);
}

bool TireTrace::IsActive() const { return trail && trail->enabled(); }

void PlayerTrace::Reflect(engine::FieldVisitor& v) {
  v.Field("rightTrace", rightTrace);
  v.Field("leftTrace", leftTrace);
}

void PlayerTrace::Awake() {
  auto child = [this](const char* name) -> TireTrace* {
    // The first child with the name decides: if it has no TireTrace, the side stays null.
    for (const auto& c : gameObject()->children())
      if (c->name() == name) return c->GetComponent<TireTrace>();
    return nullptr;
  };
  if (!rightTrace) rightTrace = child("Right");
  if (!leftTrace) leftTrace = child("Left");
}

void PlayerTrace::Activate() {
  if (rightTrace) rightTrace->Activate();
  if (leftTrace) leftTrace->Activate();
}

void PlayerTrace::Deactivate() {
  if (rightTrace) rightTrace->Deactivate();
  if (leftTrace) leftTrace->Deactivate();
}

void PlayerTrace::UpdateLineWidth(float width) {
  if (rightTrace) rightTrace->UpdateLineWidth(width);
  if (leftTrace) leftTrace->UpdateLineWidth(width);
}

void PlayerTrace::UpdateDistance(float dis) {
  if (rightTrace) rightTrace->UpdateDistance(dis);
  // Mirrored about the centre line: 0.6 puts the right tyre at x = 0.6 and the left at -0.6.
  if (leftTrace) leftTrace->UpdateDistance(-dis);
}
