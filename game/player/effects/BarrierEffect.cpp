/*
 * Playing the barrier moves it into place, starts its particles, switches its collider on and sets
 * two timers going. The delayed StopEffect ends the particles and hands over to DisableCollider,
 * while the Life routine is a separate time limit that ends both at once. A contact reaches an
 * obstacle only while the collider is on.
 */
#include "game/player/effects/BarrierEffect.h"

#include "engine/physics/Collider.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/core/AppConst.h"
#include "game/stage/MapModel.h"
#include "game/traffic/Obstacle.h"

CROSSWAY_REGISTER_COMPONENT(BarrierEffect);

// The strings here are the ones passed to Invoke, so rename both together.
void BarrierEffect::DeclareHandlers(engine::Handlers<BarrierEffect>& h) {
  h.Add("StopEffect", &BarrierEffect::StopEffect);
  h.Add("DisableCollider", &BarrierEffect::DisableCollider);
}

void BarrierEffect::Awake() {
  BaseEffect::Awake();
  if (!myColl) myColl = GetComponent<engine::Collider>();
  if (myColl) myColl->setEnabled(false);
  Stop();
}

void BarrierEffect::PlayEffect(const std::any& param) {
  if (const auto* pos = std::any_cast<engine::Vector3>(&param)) transform()->setPosition(*pos);
  Play();
  if (myColl) myColl->setEnabled(true);
  // The routine and delayed calls of an earlier play must go first, or they would end the new
  // barrier early.
  StopCoroutine(cor);
  if (gameObject()->activeInHierarchy()) cor = StartCoroutine(Life());
  CancelInvoke();
  // With the grace added, the collider goes off at INVINCIBLE_TIME_RELIVE: were that 5 seconds,
  // the particles would stop at 3 and the collider at 5.
  Invoke("StopEffect", static_cast<float>(AppConst::INVINCIBLE_TIME_RELIVE) - kColliderGrace);
}

engine::Routine BarrierEffect::Life() {
  co_await engine::WaitForSeconds(kLifeSeconds);
  cor = {};
  Stop();
  if (myColl) myColl->setEnabled(false);
}

void BarrierEffect::StopEffect() {
  Stop();
  Invoke("DisableCollider", kColliderGrace);
}

void BarrierEffect::DisableCollider() {
  if (myColl) myColl->setEnabled(false);
}

bool BarrierEffect::IsColliderEnabled() const { return myColl && myColl->enabled(); }

void BarrierEffect::OnTriggerEnter(engine::Collider* other) {
  // The car's own body receives its children's contacts too; only the barrier's count here.
  if (!other || !other->CompareTag("Obstacle") || !IsColliderEnabled()) return;
  Korvane::MapObject* obj = nullptr;
  if (auto* model = other->GetComponent<Korvane::MapModel>(); model && model->MapObj()) obj = model->MapObj();
  if (!obj) obj = other->GetComponentInParent<Korvane::MapObject>();
  if (auto* obstacle = dynamic_cast<Obstacle*>(obj)) obstacle->OnCrashBarrier(transform()->position());
}
