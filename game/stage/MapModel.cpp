#include "game/stage/MapModel.h"

#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/stage/MapObject.h"

namespace Korvane {

namespace {

bool EndsWith(const std::string& s, std::string_view tail) {
  return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

/// Colliders are found by their kind's name so that any collider kind counts.
engine::Behaviour* FirstCollider(engine::GameObject* o) {
  for (const auto& c : o->components())
    if (EndsWith(c->TypeName(), "Collider"))
      if (auto* b = dynamic_cast<engine::Behaviour*>(c.get())) return b;
  for (const auto& child : o->children())
    if (auto* b = FirstCollider(child.get())) return b;
  return nullptr;
}

}  // namespace

void MapModel::Awake() { Collect(); }

void MapModel::Collect() {
  rendererList_ = GetComponentsInChildren<engine::Renderer>(true);
  collider_ = FirstCollider(gameObject());
  engine::GameObject* parent = gameObject()->parentObject();
  mapObj_ = parent ? parent->GetComponentInParent<MapObject>() : GetComponent<MapObject>();
  collected_ = true;
}

void MapModel::UpdateState(bool isShow) {
  if (!collected_) Collect();
  for (auto* r : rendererList_) r->setEnabled(isShow);
  if (collider_) collider_->setEnabled(isShow);
}

void MapModel::UpdateCollisionEnable(bool isActive) {
  if (!collected_) Collect();
  if (collider_) collider_->setEnabled(isActive);
}

void MapModel::UpdateScale(const engine::Vector3& idealScale) { transform()->setLocalScale(idealScale); }

}  // namespace Korvane

CROSSWAY_REGISTER_COMPONENT(Korvane::MapModel);
