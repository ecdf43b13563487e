/*
 * Turns the events of PlayerProvider into sound, particles, light, camera moves and vibration.
 * Prepare subscribes one handler to each event, and from then on the provider drives nearly
 * everything here; OnPraise has no subscription and is called directly. The state kept between
 * events is small: the take-off time, which OnLand compares with the landing time. Effects, camera
 * and headlight are each optional and are skipped when absent.
 */
#include "game/player/effects/PlayerEffect.h"

#include <any>

#include "engine/audio/AudioClip.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/Collider.h"
#include "engine/render/Light.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "game/audio/SoundManager.h"
#include "game/core/KorvaneVibration.h"
#include "game/core/ObjectSearcher.h"
#include "game/player/PlayerModel.h"
#include "game/player/PlayerProvider.h"
#include "game/player/effects/CarSkin.h"
#include "game/presentation/camera/CameraProvider.h"
#include "game/presentation/effects/BaseEffect.h"
#include "game/scoring/PraiseEffect.h"
#include "game/stage/MapModel.h"
#include "game/stage/MapObject.h"
#include "game/stage/SpawnerManager.h"

CROSSWAY_REGISTER_COMPONENT(PlayerEffect);

using Korvane::CameraFunctionType;

void PlayerEffect::Reflect(engine::FieldVisitor& v) {
  v.Field("explodeRange", explodeRange);
  v.Field("explodeEffect", explodeEffect);
  v.Field("barrierEffect", barrierEffect);
  v.Field("crashEffect", crashEffect);
  v.Field("speedyEffect", speedyEffect);
  v.Field("praiseEffect", praiseEffect);
  v.Field("impactSound", impactSound);
  v.Field("brakeSound", brakeSound);
  v.Field("crashSound", crashSound);
  v.Field("goalSound", goalSound);
  v.Field("frontlight", frontlight);
}

void PlayerEffect::Awake() { provider = GetComponent<PlayerProvider>(); }

void PlayerEffect::Prepare() {
  // Looks again in case the provider was added after Awake. Without one, nothing is subscribed and
  // the car stays without these effects.
  if (!provider) provider = GetComponent<PlayerProvider>();
  PlayerProvider* p = provider.get();
  if (!p) return;
  p->onBrakeAction.Add(this, &PlayerEffect::OnBrake);
  p->onEndBrakeAction.Add(this, &PlayerEffect::OnEndBrake);
  p->onBecomeNormalAction.Add(this, &PlayerEffect::BecomeNormal);
  p->onPowerUpAction.Add(this, &PlayerEffect::PowerUp);
  p->onDeactivateAction.Add(this, &PlayerEffect::Deactivate);
  p->onGoalAction.Add(this, &PlayerEffect::OnGoal);
  p->onReactivateAction.Add(this, &PlayerEffect::Reactivate);
  p->onBlowUpAction.Add(this, &PlayerEffect::PlayBlowUpEffect);
  p->onCrashedWallAction.Add(this, &PlayerEffect::OnCrashedWall);
  p->onCrashedObstacleAction.Add(this, &PlayerEffect::OnCrashedObstacle);
  p->onJumpAction.Add(this, &PlayerEffect::OnJump);
  p->onLandAction.Add(this, &PlayerEffect::OnLand);
}

void PlayerEffect::PlaySE(const std::string& clip, float volume) {
  // An empty path turns a sound off, and a clip that fails to load is skipped.
  if (clip.empty()) return;
  if (auto loaded = engine::AudioClip::Load(clip))
    Korvane::SoundManager::Instance()->Play(Korvane::SoundType::SE, loaded, Korvane::SoundManager::Space::TwoD, 0,
                                            volume);
}

void PlayerEffect::StopBrakeSound() {
  if (brakeSound.empty()) return;
  // Sounds are stopped by clip name, not by path, so the clip is loaded to learn its name.
  if (auto clip = engine::AudioClip::Load(brakeSound))
    Korvane::SoundManager::Instance()->Stop(Korvane::SoundType::SE, clip->name());
}

void PlayerEffect::OnBrake(float /*speedRate*/) {
  PlayerProvider* p = provider.get();
  // Braking after the goal is silent.
  if (p && p->MyState() == Korvane::ActorState::State::Goal) return;
  PlaySE(brakeSound, kVolume);
}

void PlayerEffect::OnEndBrake(bool /*isMove*/) { StopBrakeSound(); }

// A car can be put out of action while braking, so the brake sound is ended here too.
void PlayerEffect::Deactivate(Korvane::MapObject* /*opp*/, float /*speedRate*/) { StopBrakeSound(); }

void PlayerEffect::Reactivate() {
  // The barrier reads the parameter as a Vector3 and ignores other types, so the position must be
  // passed as exactly that.
  if (barrierEffect) barrierEffect->PlayEffect(std::any(transform()->position()));
}

void PlayerEffect::PlayBlowUpEffect() {
  const uint32_t mask = engine::LayerMask::GetMask({"Obstacle"});
  // explodeRange is a diameter: the default of 5 reaches 2.5 from the car's position.
  for (engine::Collider* c : Korvane::ObjectSearcher::OverlapSphere(transform()->position(), explodeRange * 0.5f, mask)) {
    Korvane::MapObject* obj = nullptr;
    // The collider may belong to a model that names its map object. If it does not, the object is
    // sought on the parents, and a collider with neither is passed over.
    if (auto* model = c->GetComponent<Korvane::MapModel>(); model && model->MapObj()) obj = model->MapObj();
    if (!obj) obj = c->GetComponentInParent<Korvane::MapObject>();
    if (obj) obj->Lanch();
  }
  if (explodeEffect) explodeEffect->Play();
  Korvane::KorvaneVibration::Instance()->SuccessVibrate();
  PlaySE(impactSound, kVolume);
}

void PlayerEffect::SetHeadlight(float spotAngle, float intensity) {
  // Changing the angle also makes the HeadlightPool on this light reshape, while the intensity
  // only brightens it.
  if (engine::Light* light = frontlight.get()) {
    light->setSpotAngle(spotAngle);
    light->setIntensity(intensity);
  }
}

void PlayerEffect::PowerUp() {
  // The beam widens from 40 to 50 degrees and its intensity doubles from 10 to 20; BecomeNormal
  // must undo each change made here.
  SetHeadlight(kPowerSpotAngle, kPowerIntensity);
  if (auto* camera = Korvane::CameraProvider::Instance()) camera->PlayAction(CameraFunctionType::ZOOM_IN, {0.25f, 50.0f});
  if (speedyEffect) speedyEffect->Play();
}

void PlayerEffect::BecomeNormal() {
  SetHeadlight(kNormalSpotAngle, kNormalIntensity);
  if (auto* camera = Korvane::CameraProvider::Instance()) {
    // The zoom in is stopped before the zoom out is asked for, so that the two do not pull against
    // each other.
    camera->StopAction(CameraFunctionType::ZOOM_IN);
    camera->PlayAction(CameraFunctionType::ZOOM_OUT, {0.25f, 45.0f});
  }
  if (speedyEffect) speedyEffect->Stop();
}

void PlayerEffect::PlayCrash() {
  if (crashEffect) {
    // Provider, model and skin may each be missing. With all three the particles take the car's
    // theme gradient, otherwise they play in their own colours. The sound below does not depend on
    // any of them.
    const PlayerModel* model = provider ? provider->Model() : nullptr;
    const CarSkin* skin = model ? model->MyCarSkin() : nullptr;
    if (skin)
      crashEffect->PlayEffect(std::any(skin->ThemaColor()));
    else
      crashEffect->Play();
  }
  PlaySE(crashSound, kVolume);
}

void PlayerEffect::OnCrashedWall() {
  PlayCrash();
  // The shake is what sets a wall apart from an obstacle, which gets the particles and sound
  // alone.
  if (auto* camera = Korvane::CameraProvider::Instance()) camera->PlayAction(CameraFunctionType::SHAKE, {0.6f, 0.3f});
}

void PlayerEffect::OnCrashedObstacle() { PlayCrash(); }

void PlayerEffect::OnGoal() { PlaySE(goalSound, kVolume); }

void PlayerEffect::OnJump() { timer = engine::Time::time(); }

void PlayerEffect::OnLand() {
  // Take-off at 10 and landing at 12.5 makes 2.5 seconds in the air and the stronger vibration.
  // Exactly 2 seconds still counts as a small jump.
  if (engine::Time::time() - timer > kLongJumpSeconds)
    Korvane::KorvaneVibration::Instance()->MediumVibrate();
  else
    Korvane::KorvaneVibration::Instance()->LightVibrate();
}

void PlayerEffect::OnPraise() {
  auto* praise = Korvane::SpawnerManager::Instance()->Spawn<PraiseEffect>(Korvane::SpawnerType::PraiseEffect);
  if (!praise) return;
  // Placed by the car's forward direction, so it stays ahead of the car through turns; when the
  // spawner yields nothing, the praise is skipped.
  praise->PlayEffect(transform()->position() + transform()->forward() * kPraiseAhead);
}
