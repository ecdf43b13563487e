#include "game/geometry/ground/Ground.h"

#include "engine/physics/Collision.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"

void Ground::OnCollisionEnter(const engine::Collision& collision) {
  if (!collision.gameObject || !collision.gameObject->CompareTag("Player")) return;
  // The player decides whether it is driving (only then is it a crash) and lets the camera go.
  collision.gameObject->SendMessage("OnCrashedWall");
}

void Ground::Reflect(engine::FieldVisitor& v) {
  BaseSide::Reflect(v);
  v.Field("targetRenderer", targetRenderer);
}

CROSSWAY_REGISTER_COMPONENT(Ground);
