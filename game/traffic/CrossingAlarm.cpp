/*
 * Runs a level crossing's cycle for as long as it is active: warn with lamps, arm and sound, send
 * a train, hold the arm down while it crosses, then wait. AlarmRoutine drives the cycle and asks
 * the owning ITrainRoad for each train, while separate coroutines move the arm and delay the train
 * sound. Their handles are kept so that StopAlart can end the cycle and the pending sound and
 * raise the arm, on activation as well as on deactivation.
 */
#include "game/traffic/CrossingAlarm.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Time.h"
#include "game/audio/SoundManager.h"
#include "game/traffic/ITrainRoad.h"
#include "game/traffic/Lamp.h"

namespace {
constexpr float kMinDuration = 2.5f;
const engine::Vector3 kRestScale(2.0f);
const engine::Vector3 kPulseScale(2.5f);
constexpr float kBarrierUp = -80.0f;
constexpr float kBarrierMove = 0.4f;
// The arm stays down and the lamps keep flashing while a train sent at the end of the warning
// crosses the road, but they go out a moment before the next warning, so that it can be told.
constexpr float kBarrierHold = 3.0f;
constexpr float kDarkBeforeWarning = 0.2f;
}  // namespace

void CrossingAlarm::Awake() {
  MapObject::Awake();
  lamp = GetComponentInChildren<Lamp>(true);
  // Kept so that setMaxDuration can return to it after an override.
  authoredMaxDuration = maxDuration;
  // The owner is the railway or lane the alarm stands on.
  for (engine::Transform* t = transform()->parent(); t && !trainRoad; t = t->parent()) {
    // The search starts at the parent and stops at the nearest ancestor with an ITrainRoad.
    for (const auto& c : t->gameObject()->components())
      if ((trainRoad = dynamic_cast<ITrainRoad*>(c.get()))) break;
  }
  if (!alartSoundPath.empty()) alartSound = engine::AudioClip::Load(alartSoundPath);
  if (!trainSoundPath.empty()) trainSound = engine::AudioClip::Load(trainSoundPath);
}

void CrossingAlarm::setMaxDuration(float seconds) {
  // Zero or less restores the authored value. A positive one is raised to at least 2.5, so 1
  // becomes 2.5 and 6 stays 6, which keeps the range drawn in OnActivate in order.
  maxDuration = seconds > 0.0f ? std::max(kMinDuration, seconds) : authoredMaxDuration;
}

void CrossingAlarm::OnActivate() {
  StopAlart();
  barrierDown = true;  // so that the arm is put up at once
  LowerBarrier(false);
  trainsSent = 0;
  // Drawn once per activation, so every pause in it is equal and a later setMaxDuration waits for
  // the next activation.
  duration = engine::Random::Range(kMinDuration, maxDuration);
  cor.handle = StartCoroutine(AlarmRoutine());
  ChangeScale(kRestScale);
}

void CrossingAlarm::OnDeactivate() { StopAlart(); }

void CrossingAlarm::StopAlart() {
  StopCoroutine(cor.handle);
  cor.handle = {};
  StopCoroutine(soundCor.handle);
  soundCor.handle = {};
  if (lamp) lamp->EndFrash();
  LowerBarrier(false);
}

void CrossingAlarm::LowerBarrier(bool down) {
  engine::Transform* arm = barrier.get();
  // Asking for the state the arm already has does nothing, so a movement under way is not
  // restarted.
  if (!arm || down == barrierDown) return;
  barrierDown = down;
  StopCoroutine(barrierCor.handle);
  barrierCor.handle = {};
  // Angles past 180 are brought below zero: an arm at -80 that reads 280 is taken as -80 again and
  // swings 80 degrees down, not 280.
  const float from = arm->localEulerAngles().z > 180.0f ? arm->localEulerAngles().z - 360.0f : arm->localEulerAngles().z;
  const float to = down ? 0.0f : kBarrierUp;
  if (!gameObject()->activeInHierarchy()) {
    arm->setLocalEulerAngles({0.0f, 0.0f, to});
    return;
  }
  barrierCor.handle = StartCoroutine(MoveBarrier(from, to));
}

engine::Routine CrossingAlarm::MoveBarrier(float from, float to) {
  for (float t = 0.0f; t < kBarrierMove; t += static_cast<float>(engine::Time::deltaTime())) {
    if (engine::Transform* arm = barrier.get())
      arm->setLocalEulerAngles({0.0f, 0.0f, engine::Mathf::Lerp(from, to, t / kBarrierMove)});
    co_await engine::NextFrame{};
  }
  // The loop ends before t reaches the full time, so the exact end angle is set here.
  if (engine::Transform* arm = barrier.get()) arm->setLocalEulerAngles({0.0f, 0.0f, to});
}

engine::Routine CrossingAlarm::AlarmRoutine() {
  co_await engine::WaitForSeconds(engine::Random::Range(0.5f, 2.5f));
  while (true) {
    if (lamp) lamp->StartFrash();
    LowerBarrier(true);
    ChangeScale(kRestScale, kPulseScale, 0.15f);
    co_await engine::WaitForSeconds(kFlashStep);
    if (IsNearPlayer()) {
      PlayNear(alartSound);
      StopCoroutine(soundCor.handle);
      // Replaces any train sound still waiting; holding the handle lets StopAlart cancel it too.
      soundCor.handle = StartCoroutine(TrainSoundLater());
    }
    for (int i = 0; i < kFlashes; ++i) {
      if (lamp) lamp->Frash();
      co_await engine::WaitForSeconds(kFlashStep);
    }
    if (lamp) lamp->EndFrash();
    ++trainsSent;
    if (trainRoad) trainRoad->SpawnTrain();
    ChangeScale(kPulseScale, kRestScale, 0.15f);
    // A short pause cuts the hold: a duration of 2.5 gives 2.3, while 5 gives the full 3.
    const float hold = std::min(kBarrierHold, duration - kDarkBeforeWarning);
    if (lamp) lamp->StartFrash();
    float held = 0.0f;
    for (; held + kFlashStep <= hold; held += kFlashStep) {
      co_await engine::WaitForSeconds(kFlashStep);
      if (lamp) lamp->Frash();
    }
    if (lamp) lamp->EndFrash();
    LowerBarrier(false);
    // The time already held counts toward the pause, so the next warning comes one duration after
    // the train was sent. As held never exceeds hold, at least 0.2 seconds stay dark.
    co_await engine::WaitForSeconds(duration - held);
  }
}

engine::Routine CrossingAlarm::TrainSoundLater() {
  co_await engine::WaitForSeconds(1.2f);
  PlayNear(trainSound);
}

void CrossingAlarm::PlayNear(const std::shared_ptr<engine::AudioClip>& clip) {
  auto* sound = Korvane::SoundManager::Instance();
  if (!sound || !clip) return;
  const int id = sound->Play(Korvane::SoundType::SE, clip, transform(), Korvane::SoundManager::Space::ThreeD, 0, 0.8f);
  // A negative id has no playing sound to set up, so it is skipped.
  if (id >= 0) sound->SetUpThreeDSound(id, 0.0f, 0.0f, 12.0f);
}

void CrossingAlarm::Reflect(engine::FieldVisitor& v) {
  MapObject::Reflect(v);
  v.Field("alartSound", alartSoundPath);
  v.Field("trainSound", trainSoundPath);
  v.Field("maxDuration", maxDuration);
  v.Field("barrier", barrier);
}

CROSSWAY_REGISTER_COMPONENT(CrossingAlarm);
