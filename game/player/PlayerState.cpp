/*
 * Holds state, mode and grace period as separate values, changed mainly by the provider's events.
 * The state goes from Ignore to Operational on Activate, then to Goal or back to Ignore on a
 * crash. After a continue, a touch or a timer makes the car operational again, whichever comes
 * first. The power-up vibration runs as a routine that watches the mode and ends itself.
 */
#include "game/player/PlayerState.h"

#include "engine/input/Input.h"
#include "engine/scene/ComponentRegistry.h"
#include "game/core/AppConst.h"
#include "game/core/KorvaneVibration.h"
#include "game/player/PlayerHooks.h"
#include "game/player/PlayerProvider.h"
#include "game/player/input/TapUtility.h"

namespace {
// Fast pulses at the start of the power-up before the steady ones.
constexpr int kFastPulseCount = 6;
// Six pulses at this spacing last about 0.3 seconds; the steady ones then come about eight a
// second.
constexpr float kFastPulseInterval = 0.05f;
constexpr float kSlowPulseInterval = 0.125f;
}  // namespace

void PlayerState::DeclareHandlers(engine::Handlers<PlayerState>& h) {
  h.Add("DisableInvincible", &PlayerState::DisableInvincible);
}

void PlayerState::Awake() { provider = GetComponent<PlayerProvider>(); }

void PlayerState::OnDisable() {
  waitTouchCor = {};
  vibrationCor = {};
}

// Needs the provider found in Awake; without it nothing is subscribed. Reactivate is missing from
// the list because the provider calls it directly.
void PlayerState::Prepare() {
  PlayerProvider* p = provider.get();
  if (!p) return;
  p->onActivateAction.Add(this, &PlayerState::Activate);
  p->onBecomeNormalAction.Add(this, &PlayerState::BecomeNormal);
  p->onPowerUpAction.Add(this, &PlayerState::PowerUp);
  p->onDeactivateAction.Add(this, &PlayerState::Deactivate);
  p->onGoalAction.Add(this, &PlayerState::OnGoal);
}

void PlayerState::Init() {
  myState = State::Ignore;
  myMode = Mode::Normal;
  isInReactiveTime = false;
}

void PlayerState::Activate() {
  myState = State::Operational;
  isInReactiveTime = false;
}

// The mode is left alone: the provider's wall, water and frame-out paths return it to normal
// before this runs.
void PlayerState::Deactivate(Korvane::MapObject* /*opp*/, float /*speedRate*/) {
  myState = State::Ignore;
  isInReactiveTime = false;
}

void PlayerState::Reactivate() {
  StopCoroutine(waitTouchCor);
  waitTouchCor = StartCoroutine(WaitForTouch());
  isInReactiveTime = true;
  // Drops the timer of an earlier continue, which would otherwise cut this grace period short.
  CancelInvoke();
  Invoke("DisableInvincible", static_cast<float>(AppConst::INVINCIBLE_TIME_RELIVE));
}

engine::Routine PlayerState::WaitForTouch() {
  // The current frame counts: a finger already down resumes at once.
  while (Korvane::TapUtility::GetTouchInfo() == TouchInfo::None) co_await engine::NextFrame{};
  myState = State::Operational;
  myMode = Mode::Normal;
}

void PlayerState::DisableInvincible() {
  // A crash, the goal or a touch may have ended the grace period while the timer kept running.
  // Without this check the late call would turn Ignore or Goal back into Operational.
  if (!isInReactiveTime) return;
  isInReactiveTime = false;
  myState = State::Operational;
}

void PlayerState::UpdateOperationState(TouchInfo touchInfo) {
  if (!PlayerHooks::IsPlayingGame()) return;
  // With a mouse for a finger the button is reported as held between frames; only a press counts.
  const bool counts = engine::Input::touchSupported() ? touchInfo != TouchInfo::None : touchInfo == TouchInfo::Began;
  if (counts) isInReactiveTime = false;
}

void PlayerState::OnGoal() {
  myState = State::Goal;
  isInReactiveTime = false;
  // Sets the mode directly, so onBecomeNormalAction is not raised from here.
  if (myMode == Mode::PowerUp) myMode = Mode::Normal;
}

void PlayerState::PowerUp() {
  myMode = Mode::PowerUp;
  // An old routine may still be in its pause after a quick return to normal; it would see PowerUp
  // again and pulse alongside the new one.
  StopCoroutine(vibrationCor);
  if (gameObject()->activeInHierarchy()) vibrationCor = StartCoroutine(PowerUpVibration());
}

void PlayerState::BecomeNormal() { myMode = Mode::Normal; }

// The mode is checked before each pulse, so leaving PowerUp ends the routine after the current
// pause with no extra pulse.
engine::Routine PlayerState::PowerUpVibration() {
  for (int i = 0; i < kFastPulseCount && myMode == Mode::PowerUp; ++i) {
    Korvane::KorvaneVibration::Instance()->LightVibrate();
    co_await engine::WaitForSeconds(kFastPulseInterval);
  }
  while (myMode == Mode::PowerUp) {
    Korvane::KorvaneVibration::Instance()->LightVibrate();
    co_await engine::WaitForSeconds(kSlowPulseInterval);
  }
}

CROSSWAY_REGISTER_COMPONENT(PlayerState);
