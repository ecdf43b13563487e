/*
 * Ends the run when a collider tagged Player enters the trigger, after a camera shake and a
 * vibration where those services exist.
 */
#include "game/stage/water/DeathSpace.h"

#include "engine/physics/Collider.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/core/KorvaneVibration.h"
#include "game/player/PlayerHooks.h"
#include "game/presentation/camera/CameraProvider.h"

void DeathSpace::OnTriggerEnter(engine::Collider* other) {
  // Contacts outside play are dropped here, before any shake or vibration.
  if (!other || !other->gameObject()->CompareTag("Player") || !PlayerHooks::IsPlayingGame()) return;
  if (auto* camera = Korvane::CameraProvider::Instance())
    camera->PlayAction(Korvane::CameraFunctionType::SHAKE, {SHAKE_SIZE, SHAKE_TIME});
  if (auto* vibration = Korvane::KorvaneVibration::Instance()) vibration->HeavyVibrate();
  PlayerHooks::GameOver();
}

CROSSWAY_REGISTER_COMPONENT(DeathSpace);
