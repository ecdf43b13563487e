/*
 * Puts together the car's object tree: the body and its parts on the root, with a near-miss
 * trigger and an engine-sound object as children. Create adds the Rigidbody and PlayerProvider
 * ahead of the mover, model and collider parts, whose Awake or later steps look them up, then
 * tunes the mover and hands it the sound source. The mover and model subscribe to the provider's
 * events in their own Prepare, which is not called here.
 */
#include "game/player/PlayerCar.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "game/player/PlayerCollider.h"
#include "game/player/PlayerModel.h"
#include "game/player/PlayerMover.h"
#include "game/player/PlayerProvider.h"
#include "game/player/PlayerState.h"
#include "game/player/effects/CarShow.h"
#include "game/player/input/PlayerOperationObserver.h"
#include "game/scoring/NearMissArea.h"

namespace PlayerCar {

namespace {
const engine::Vector3 kNearMissSize{3.4f, 1.6f, 4.2f};
}  // namespace

void ApplyDrivingSettings(PlayerMover& mover) {
  mover.baseMaxSpeed = kBaseMaxSpeed;
  // Ease-out both ways: the car answers the finger at once and settles gently.
  mover.pushInfo = {kPushDuration, engine::AnimationCurve({{0.0f, 0.0f, 2.0f, 2.0f}, {1.0f, 1.0f, 0.0f, 0.0f}})};
  // Slope 2 at the start and 0 at the end: halfway through the 0.6 s about three quarters of the
  // speed is gone, so 12 has dropped to about 3.
  mover.stopInfo = {kStopDuration, engine::AnimationCurve({{0.0f, 0.0f, 2.0f, 2.0f}, {1.0f, 1.0f, 0.0f, 0.0f}})};
  // PlayerMover sets the pitch to speed * 0.1 * rate + offset, so it runs from 0.8 at rest to 1.4
  // at speed 12.
  mover.engineSoundRate = 0.5f;
  mover.engineSoundOffset = 0.8f;
}

engine::GameObject* Create(const engine::Vector3& position) {
  engine::GameObject* go = engine::GameObject::Create("Player");
  go->setTag("Player");
  go->setLayer(engine::LayerMask::NameToLayer("Player"));
  go->transform()->setPosition(position);

  auto* body = go->AddComponent<engine::Rigidbody>();
  body->setMass(1.0f);
  body->setAngularDrag(0.05f);

  go->AddComponent<PlayerProvider>();
  go->AddComponent<PlayerState>();
  go->AddComponent<PlayerModel>();
  auto* mover = go->AddComponent<PlayerMover>();
  CarShow::Build(go);
  go->AddComponent<PlayerCollider>();
  go->AddComponent<Korvane::PlayerOperationObserver>();
  ApplyDrivingSettings(*mover);

  // Traffic that slips through this box without touching the car is a near miss.
  engine::GameObject* nearMiss = engine::GameObject::Create("NearMissArea");
  nearMiss->setLayer(go->layer());
  nearMiss->transform()->SetParent(go->transform(), false);
  auto* zone = nearMiss->AddComponent<engine::BoxCollider>();
  zone->setSize(kNearMissSize);
  // Raised by half its height, 0.8, so the box spans from the car's origin up to 1.6.
  zone->setCenter({0.0f, kNearMissSize.y * 0.5f, 0.0f});
  zone->setIsTrigger(true);
  nearMiss->AddComponent<NearMissArea>()->playerProvider = go->GetComponent<PlayerProvider>();

  // The engine loop sits on its own object, switched on with the first touch.
  engine::GameObject* sound = engine::GameObject::Create("EngineSound");
  sound->transform()->SetParent(go->transform(), false);
  auto* source = sound->AddComponent<engine::AudioSource>();
  source->setLoop(true);
  // PlayerMover starts the loop just by switching this object active, so the source has to play by
  // itself.
  source->setPlayOnAwake(true);
  source->setVolume(0.35f);
  source->setSpatialBlend(0.0f);
  source->setClip(engine::AudioClip::Load("Sound/engine_loop"));
  sound->SetActive(false);
  mover->engineSound = source;
  return go;
}

}  // namespace PlayerCar
