/*
 * Shows, hides and scales a floor object's model and switches its collider. The renderers, one
 * collider and the owning MapObject are looked up once and kept, so children added later are not
 * affected.
 */
#include "game/stage/MapModel.h"

#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/stage/MapObject.h"

namespace Korvane {

void MapModel::Awake() { Collect(); }

engine::Collider* MapModel::MyCollider() const { return static_cast<engine::Collider*>(collider_.object()); }

void MapModel::Collect() {
  rendererList_ = GetComponentsInChildren<engine::Renderer>(true);
  collider_.reset(GetComponentInChildren<engine::Collider>(true));
  // The search starts at the parent, passing over a MapObject on this very object; without a
  // parent, only this object is asked.
  engine::GameObject* parent = gameObject()->parentObject();
  mapObj_ = parent ? parent->GetComponentInParent<MapObject>() : GetComponent<MapObject>();
  collected_ = true;
}

void MapModel::UpdateState(bool isShow) {
  // Can be called before Awake has run, so the lookup is made on demand.
  if (!collected_) Collect();
  for (auto* r : rendererList_) r->setEnabled(isShow);
  if (auto* c = MyCollider()) c->setEnabled(isShow);
}

void MapModel::UpdateCollisionEnable(bool isActive) {
  if (!collected_) Collect();
  if (auto* c = MyCollider()) c->setEnabled(isActive);
}

void MapModel::UpdateScale(const engine::Vector3& idealScale) { transform()->setLocalScale(idealScale); }

}  // namespace Korvane

CROSSWAY_REGISTER_COMPONENT(Korvane::MapModel);
