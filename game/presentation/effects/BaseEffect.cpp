/*
 * Plays the particle system found on an object, or failing that on its children, and can report
 * when it ends. Awake finds it once; later calls test the reference, so an object without
 * particles does nothing when played. The finish callback runs from a coroutine, and one watch
 * exists at a time. The subclasses take their parameter out of a std::any, write it into the
 * particle settings and then play; a value of another type leaves the settings alone and still
 * plays.
 */
#include "game/presentation/effects/BaseEffect.h"

#include "engine/core/Math.h"
#include "engine/render/Gradient.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

namespace Korvane {

CROSSWAY_REGISTER_COMPONENT(BaseEffect);
CROSSWAY_REGISTER_COMPONENT(CrashEffect);
CROSSWAY_REGISTER_COMPONENT(ExplodeCircleEffect);
CROSSWAY_REGISTER_COMPONENT(RingFragmentEffect);

void BaseEffect::Awake() {
  myEffect = GetComponent<engine::ParticleSystem>();
  // An effect whose particles sit on a child (to turn them apart from the object) plays those.
  if (!myEffect) myEffect = GetComponentInChildren<engine::ParticleSystem>(true);
}

engine::ParticleSystem* BaseEffect::MyEffect() const { return myEffect.get(); }

void BaseEffect::Init() {
  transform()->setLocalPosition(engine::V3::zero);
  transform()->setLocalRotation(engine::Quat::identity);
  transform()->setLocalScale(engine::V3::one);
}

void BaseEffect::Play() {
  if (engine::ParticleSystem* ps = myEffect.get()) ps->Play();
}

void BaseEffect::Stop() {
  if (engine::ParticleSystem* ps = myEffect.get()) ps->Stop();
}

void BaseEffect::Emit(int count) {
  if (engine::ParticleSystem* ps = myEffect.get()) ps->Emit(count);
}

// Playing again drops the earlier watch, so that play's callback does not run. On an inactive
// object no watch starts: onFinish is discarded and IsWatchingFinish() stays false.
void BaseEffect::Play(Finish onFinish) {
  Play();
  StopCoroutine(lateCor);
  watching = false;
  if (!gameObject()->activeInHierarchy()) return;
  watching = true;
  lateCor = StartCoroutine(WatchFinish(std::move(onFinish)));
}

void BaseEffect::Play(Finish onFinish, const engine::Vector3& pos) {
  transform()->setPosition(pos);
  Play(std::move(onFinish));
}

void BaseEffect::PlayEffect(const engine::Vector3& pos, int count) {
  transform()->setPosition(pos);
  if (count > 0)
    Emit(count);
  else
    Play();
}

// The first wait comes before the first test, so the effect has a frame to start. The state is
// cleared before onFinish runs, so a callback that plays the effect again keeps its new handle and
// flag.
engine::Routine BaseEffect::WatchFinish(Finish onFinish) {
  do {
    co_await engine::NextFrame{};
  } while (myEffect && myEffect->isPlaying());
  watching = false;
  lateCor = {};
  if (onFinish) onFinish();
}

void CrashEffect::PlayEffect(const std::any& param) {
  if (const auto* gradient = std::any_cast<engine::Gradient>(&param))
    if (engine::ParticleSystem* ps = MyEffect()) ps->main.startColor = engine::MinMaxGradient(*gradient);
  Play();
}

void ExplodeCircleEffect::Start() { transform()->setLocalPosition({0.0f, 0.2f, 0.0f}); }

void ExplodeCircleEffect::PlayEffect(const std::any& param) {
  if (const auto* size = std::any_cast<float>(&param))
    if (engine::ParticleSystem* ps = MyEffect()) ps->main.startSize = engine::MinMaxCurve(*size);
  Play();
}

void RingFragmentEffect::Start() { transform()->setLocalPosition({0.0f, 0.3f, 0.0f}); }

void RingFragmentEffect::PlayEffect(const std::any& param) {
  // A strength of 10 is half of kMaxStrength and gives a radius of 1 + 0.5 * 3.5 = 2.75.
  if (const auto* strength = std::any_cast<float>(&param))
    if (engine::ParticleSystem* ps = MyEffect())
      ps->shape.radius = engine::Mathf::Lerp(kMinRadius, kMaxRadius, *strength / kMaxStrength);
  Play();
}

}  // namespace Korvane
