/*
 * Switches the smoke and tyre marks behind the car in answer to the provider's events, which
 * Prepare subscribes to. The power-up swaps one smoke for the other and adds its own trace, and
 * becoming normal reverses that. The brake trace is separate and follows the braking events alone,
 * except when a train hits the car.
 */
#include "game/player/effects/PlayerTail.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "game/player/PlayerProvider.h"
#include "game/player/effects/PlayerTrace.h"
#include "game/presentation/effects/BaseEffect.h"
#include "game/stage/MapObject.h"

CROSSWAY_REGISTER_COMPONENT(PlayerTail);

void PlayerTail::Reflect(engine::FieldVisitor& v) {
  v.Field("normalSmoke", normalSmoke);
  v.Field("powerUpSmoke", powerUpSmoke);
  v.Field("brakeTrace", brakeTrace);
  v.Field("powerTrace", powerTrace);
}

void PlayerTail::Awake() { provider = GetComponent<PlayerProvider>(); }

void PlayerTail::Prepare() {
  // A second chance to find the provider if Awake came too early; with none, no event is
  // subscribed.
  if (!provider) provider = GetComponent<PlayerProvider>();
  PlayerProvider* p = provider.get();
  if (!p) return;
  p->onBrakeAction.Add(this, &PlayerTail::OnBrake);
  p->onEndBrakeAction.Add(this, &PlayerTail::OnEndBrake);
  p->onBecomeNormalAction.Add(this, &PlayerTail::BecomeNormal);
  p->onPowerUpAction.Add(this, &PlayerTail::PowerUp);
  p->onDeactivateAction.Add(this, &PlayerTail::Deactivate);
}

void PlayerTail::PowerUp() {
  if (normalSmoke) normalSmoke->Stop();
  if (powerUpSmoke) powerUpSmoke->Play();
  if (powerTrace) powerTrace->Activate();
}

void PlayerTail::BecomeNormal() {
  // The mirror of PowerUp: whatever is started there has to be stopped here, or both smokes would
  // show together.
  if (powerUpSmoke) powerUpSmoke->Stop();
  if (normalSmoke) normalSmoke->Play();
  if (powerTrace) powerTrace->Deactivate();
}

void PlayerTail::OnBrake(float /*speedRate*/) {
  if (brakeTrace) brakeTrace->Activate();
}

void PlayerTail::OnEndBrake(bool isMove) {
  // Skid marks stay under a car that braked to a standstill.
  if (isMove && brakeTrace) brakeTrace->Deactivate();
}

void PlayerTail::Deactivate(Korvane::MapObject* opp, float /*speedRate*/) {
  // Of all opponents only a train ends the brake marks. After any other, or with a null opp, they
  // stay as they are.
  if (opp && opp->MySpawnerType() == Korvane::SpawnerType::Train && brakeTrace) brakeTrace->Deactivate();
}
