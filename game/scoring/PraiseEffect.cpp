/*
 * Shows a praise phrase with particles and a sound, then switches its own object off. PlayEffect
 * starts everything and leaves two coroutines running: Late fades the phrase out after a fixed
 * time, and WaitParticles ends the whole effect once the particles have stopped. Playing again
 * stops both old coroutines first, so an earlier play cannot hide or switch off the new one.
 */
#include "game/scoring/PraiseEffect.h"

#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/audio/SoundManager.h"
#include "game/presentation/camera/TargetTracker.h"
#include "game/stage/scenery/Terrain.h"
#include "game/ui/TextParts.h"

CROSSWAY_REGISTER_COMPONENT(PraiseEffect);

namespace {
const engine::Color kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const engine::Color kClear{1.0f, 1.0f, 1.0f, 0.0f};
}  // namespace

void PraiseEffect::Awake() {
  if (!targetTracker) targetTracker = GetComponentInChildren<Korvane::TargetTracker>(true);
  if (!phraseText) phraseText = GetComponentInChildren<Korvane::BaseTextParts>(true);
  if (!billboard) billboard = GetComponentInChildren<Billboard>(true);
  if (!particles) particles = GetComponentInChildren<engine::ParticleSystem>(true);
}

void PraiseEffect::HidePhrase() {
  if (phraseText) phraseText->Hide();
  if (billboard) billboard->setIsBillboard(false);
}

void PraiseEffect::PlayEffect(const engine::Vector3& position) {
  transform()->setPosition(position);
  // The pooled effect is made before any car drives, so it looks for the car it praises here.
  if (targetTracker && !targetTracker->Target())
    if (engine::GameObject* car = engine::GameObject::Find("Player")) {
      // Done only while the tracker has no target; later plays of the same object keep the car
      // found here.
      targetTracker->UpdateTarget(car->transform());
      targetTracker->UpdateBasePos(kFollowOffset);
    }
  if (targetTracker) targetTracker->UpdateIsTrack(true);

  StopCoroutine(particleAct);
  if (particles) particles->Play();
  particleAct = StartCoroutine(WaitParticles());
  StopCoroutine(lateAct);
  lateAct = StartCoroutine(Late());

  if (billboard) billboard->StartBillboard();
  if (!phraseText) return;
  phraseText->Show();
  // The rise takes 0.3 s and the fade-in 0.6 s. Meanwhile the scale goes from 0.2 to 1.3 in 0.3 s
  // and settles at 1.0 in another 0.4 s, so the phrase is at rest after 0.7 s, before Late begins
  // the fade-out at 1 s.
  phraseText->MovePosition({0.0f, -1.0f}, {0.0f, 1.0f}, kRiseSeconds);
  phraseText->ChangeTextColor(kClear, kWhite, kFadeSeconds);
  phraseText->SetLocalScale(engine::Vector3(0.2f));
  engine::Ref<Korvane::BaseTextParts> phrase = phraseText;
  // The phrase is tested when the callback runs, as it may be gone before the first tween ends.
  phraseText->ChangeScale(engine::Vector3(1.3f), 0.3f, [phrase] {
    if (phrase) phrase->ChangeScale(engine::Vector3(1.0f), 0.4f);
  });
  if (praiseSE)
    Korvane::SoundManager::Instance()->Play(Korvane::SoundType::SE, praiseSE, Korvane::SoundManager::Space::TwoD, 0,
                                            kVolume);
}

engine::Routine PraiseEffect::WaitParticles() {
  co_await engine::NextFrame{};
  // Missing particles count as stopped, so the effect then ends after a single frame. The frame
  // waited above keeps the test from running in the same frame as Play.
  co_await engine::WaitUntil([this] { return !particles || particles->isStopped(); });
  particleAct = {};
  if (targetTracker) targetTracker->UpdateIsTrack(false);
  HidePhrase();
  gameObject()->SetActive(false);
}

engine::Routine PraiseEffect::Late() {
  co_await engine::WaitForSeconds(kLateSeconds);
  lateAct = {};
  if (billboard) billboard->setIsBillboard(false);
  if (!phraseText) co_return;
  engine::Ref<Korvane::BaseTextParts> phrase = phraseText;
  // The fade runs from 1.0 s to 1.6 s after the start. Particles that stop sooner cut it short,
  // because WaitParticles hides the phrase at once.
  phraseText->ChangeTextColor(kWhite, kClear, kFadeSeconds, [phrase] {
    if (phrase) phrase->Hide();
  });
}

void PraiseEffect::Reflect(engine::FieldVisitor& v) {
  v.Field("targetTracker", targetTracker);
  v.Field("phraseText", phraseText);
  v.Field("billboard", billboard);
  v.Field("particles", particles);
}
