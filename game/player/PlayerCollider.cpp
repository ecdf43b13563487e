#include "game/player/PlayerCollider.h"

#include "engine/core/LayerMask.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/player/PlayerProvider.h"

void PlayerCollider::Reflect(engine::FieldVisitor& v) {
  v.Field("autoCollectPos", autoCollectPos);
  v.Field("colliderSize", colliderSize);
}

engine::Collider* PlayerCollider::MyCollider() const { return myCollider.get(); }
engine::GameObject* PlayerCollider::AutoCollectObj() const { return autoCollectObj.get(); }

void PlayerCollider::Awake() {
  provider = GetComponent<PlayerProvider>();
  if (PlayerProvider* p = provider.get()) {
    p->onDeactivateAction.Add(this, &PlayerCollider::Deactivate);
    p->onGoalAction.Add(this, &PlayerCollider::OnGoal);
    p->onReactivateAction.Add(this, &PlayerCollider::Reactivate);
  }
}

void PlayerCollider::OnDestroy() {
  if (PlayerProvider* p = provider.get()) {
    p->onDeactivateAction.RemoveAll(this);
    p->onGoalAction.RemoveAll(this);
    p->onReactivateAction.RemoveAll(this);
  }
}

void PlayerCollider::FindCollider() {
  myCollider = nullptr;
  // The model's capsule: the first solid shape below the car, not the magnet trigger.
  for (engine::Collider* c : GetComponentsInChildren<engine::Collider>(true))
    if (!c->isTrigger() && c->gameObject() != gameObject()) {
      myCollider = c;
      break;
    }
}

void PlayerCollider::Prepare() {
  FindCollider();
  if (autoCollectObj) return;
  engine::GameObject* magnet = engine::GameObject::Create("AutoCollect");
  magnet->setLayer(engine::LayerMask::NameToLayer("Player"));
  magnet->transform()->SetParent(transform(), false);
  magnet->transform()->setPosition(autoCollectPos);
  auto* box = magnet->AddComponent<engine::BoxCollider>();
  box->setSize(colliderSize);
  box->setIsTrigger(true);
  magnet->SetActive(false);
  autoCollectObj = magnet;
}

void PlayerCollider::EnableCollider(bool enable) {
  if (engine::Collider* c = myCollider.get()) {
    c->setIsTrigger(false);
    c->setEnabled(enable);
  }
}

void PlayerCollider::Init() { EnableCollider(true); }
void PlayerCollider::Reactivate() { EnableCollider(true); }

void PlayerCollider::OnGoal() {
  // Past the goal the car touches nothing. The capsule stays as a trigger: a body left without
  // any solid shape is not safe to move in the physics layer, and the car must not sink either
  // (the mover turns its gravity off).
  if (engine::Collider* c = myCollider.get()) c->setIsTrigger(true);
}

void PlayerCollider::Deactivate(Korvane::MapObject* /*opp*/, float /*speedRate*/) {
  EnableCollider(false);
  StopAutoCollect();
}

void PlayerCollider::RunAutoCollect() {
  if (engine::GameObject* m = autoCollectObj.get()) m->SetActive(true);
}

void PlayerCollider::StopAutoCollect() {
  if (engine::GameObject* m = autoCollectObj.get()) m->SetActive(false);
}

void PlayerCollider::OnCollisionEnter(const engine::Collision& collision) {
  if (PlayerProvider* p = provider.get()) p->OnCollideEnter(collision.gameObject);
}

CROSSWAY_REGISTER_COMPONENT(PlayerCollider);
