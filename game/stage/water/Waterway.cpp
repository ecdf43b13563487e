/*
 * Runs a strip of water that drifts its ripples every update and reacts to a car once per
 * activation. The hit handler submerges the player, turns off the water's collision, stops the
 * camera tracking and plays the splash. OnActivate undoes the collision change and clears
 * isSubmerged, which makes a reused strip ready for the next car.
 */
#include "game/stage/water/Waterway.h"

#include "engine/audio/AudioClip.h"
#include "engine/physics/Collider.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Time.h"
#include "game/audio/SoundManager.h"
#include "game/presentation/camera/CameraProvider.h"
#include "game/presentation/effects/BaseEffect.h"
#include "game/stage/FloorPlayer.h"

using engine::Vector3;

void Waterway::Awake() {
  BaseSide::Awake();
  // A model assigned through the fields wins; the search only fills a gap.
  if (!waterModel) waterModel = GetComponentInChildren<Korvane::MapModel>(true);
}

void Waterway::OnActivate() {
  BaseSide::OnActivate();
  if (auto* m = waterModel.get()) m->UpdateCollisionEnable(true);
  isSubmerged = false;
}

void Waterway::Update() {
  const float dx = rippleSpeed * engine::Time::deltaTime();
  const float half = rippleSpan / 2;
  for (auto& ref : ripples) {
    engine::Transform* r = ref.get();
    if (!r) continue;
    Vector3 p = r->localPosition();
    p.x += dx;
    // Subtracting the span keeps the overshoot, so the bars hold their spacing: with a span of 40,
    // a bar at 20.1 goes to -19.9.
    if (p.x > half) p.x -= rippleSpan;
    r->setLocalPosition(p);
  }
}

void Waterway::OnHittedEnter(engine::Collider* coll) {
  if (isSubmerged || !coll) return;
  isSubmerged = true;
  FloorPlayer* player = coll->gameObject()->GetComponentInParent<FloorPlayer>();
  if (!player || player->PlayerState() == FloorPlayer::Ignore) return;
  player->OnSubmerged();
  Korvane::MapModel* model = waterModel.get();
  if (model) model->UpdateCollisionEnable(false);
  if (auto* camera = Korvane::CameraProvider::Instance()) camera->UpdateIsTracking(false);
  const Vector3 at = coll->transform()->position();
  // The splash takes x and z from the collider but its height from the water, falling back to this
  // strip's own height without a model.
  const float surface = model ? model->transform()->position().y : MyWorldPos().y;
  if (Korvane::BaseEffect* splash = splashEffect.get())
    splash->PlayEffect(Vector3(at.x, surface + SPLASH_HEIGHT, at.z), 0);
  if (!splashSound.empty())
    if (auto clip = engine::AudioClip::Load(splashSound))
      Korvane::SoundManager::Instance()->Play(Korvane::SoundType::SE, clip, Korvane::SoundManager::Space::TwoD, 0,
                                              SPLASH_VOLUME);
}

void Waterway::Reflect(engine::FieldVisitor& v) {
  BaseSide::Reflect(v);
  v.Field("waterModel", waterModel);
  v.Field("splashEffect", splashEffect);
  v.Field("splashSound", splashSound);
  v.Field("ripples", ripples);
  v.Field("rippleSpeed", rippleSpeed);
  v.Field("rippleSpan", rippleSpan);
}

CROSSWAY_REGISTER_COMPONENT(Waterway);
