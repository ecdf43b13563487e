/*
 * Turns the touch phase and position into normalized drag values and passes them to the car's
 * controller through Notify. Handle updates the shared touch fields and says whether to report.
 * Two paths feed it: Update, which runs just while the car is operational, and a routine started
 * on request, which does not check that state. Init has to come first, since it sets the state and
 * the divisor.
 */
#include "game/player/input/PlayerOperationObserver.h"

#include "engine/input/Screen.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "game/player/input/TapUtility.h"

namespace Korvane {

CROSSWAY_REGISTER_COMPONENT(PlayerOperationObserver);

namespace {
engine::Vector2 ClampUnit(engine::Vector2 v) {
  return {engine::Mathf::Clamp(v.x, -1.0f, 1.0f), engine::Mathf::Clamp(v.y, -1.0f, 1.0f)};
}
}  // namespace

void PlayerOperationObserver::Init(ActorProvider* target, AdaptRatio ratio) {
  provider = target;
  adaptRatio = ratio;
  // Set nowhere else, so Update stays idle until Init has found a state part.
  state = target ? target->gameObject()->GetComponent<ActorState>() : nullptr;
  // One divisor for both axes, so a normalized unit has the same length across and along.
  const float size =
      static_cast<float>(ratio == AdaptRatio::Width ? engine::Screen::width() : engine::Screen::height());
  screenWidth = screenHeight = size;
}

bool PlayerOperationObserver::IsOperational() const {
  return provider && state && state->MyState() == ActorState::State::Operational;
}

void PlayerOperationObserver::Notify() {
  if (provider)
    provider->UpdateOperationState(touchInfo, normalizedDistanceToDrag, normalizedDistanceToPrevTapPos, touchTime);
}

bool PlayerOperationObserver::Handle(TouchInfo phase) {
  touchInfo = phase;
  const engine::Vector2 divisor{screenWidth, screenHeight};
  switch (phase) {
    case TouchInfo::Began:
      touchTime = 0.0f;
      touchPos = baseTouchPos = TapUtility::GetTouchPosition() / divisor;
      // Zeroed so that a new touch does not start with the previous one's drag.
      normalizedDistanceToDrag = normalizedDistanceToPrevTapPos = engine::Vector2(0.0f);
      return true;
    case TouchInfo::Moved:
    case TouchInfo::Stationary:
      touchTime += engine::Time::unscaledDeltaTime();
      // Saved before touchPos is overwritten; the movement since the last frame is their
      // difference.
      prevTouchPos = touchPos;
      touchPos = TapUtility::GetTouchPosition() / divisor;
      // On a 1000-pixel dimension, a drag from 300 to 550 gives 2 * (0.55 - 0.3) = 0.5. Half the
      // dimension reaches 1, and anything beyond is clamped.
      normalizedDistanceToDrag = ClampUnit(2.0f * (touchPos - baseTouchPos));
      normalizedDistanceToPrevTapPos = ClampUnit(2.0f * (touchPos - prevTouchPos));
      return true;
    case TouchInfo::Ended:
      // The distances drop to zero, but touchTime keeps the length of the hold for the receiver.
      normalizedDistanceToDrag = normalizedDistanceToPrevTapPos = engine::Vector2(0.0f);
      return true;
    default:  // Canceled and None send nothing
      return false;
  }
}

void PlayerOperationObserver::Update() {
  if (!IsOperational()) return;
  const TouchInfo phase = TapUtility::GetTouchInfo();
  if (phase == TouchInfo::None) return;  // receivers keep the phase they were last given
  if (Handle(phase)) Notify();
}

void PlayerOperationObserver::StartTouchInfoCor() {
  // Ends an earlier routine first, so two never poll side by side.
  StopTouchInfoCor();
  touchCor = StartCoroutine(TouchInfoRoutine());
}

void PlayerOperationObserver::StopTouchInfoCor() {
  StopCoroutine(touchCor);
  touchCor = {};
}

engine::Routine PlayerOperationObserver::TouchInfoRoutine() {
  // A touch already under way when polling starts is taken as touching down now.
  TouchInfo phase = TapUtility::GetTouchInfo();
  // Began sets baseTouchPos and zeroes touchTime; without it the drag would be measured from an
  // older touch's start.
  if (phase == TouchInfo::Moved || phase == TouchInfo::Stationary || phase == TouchInfo::Ended)
    phase = TouchInfo::Began;
  if (phase != TouchInfo::None && Handle(phase)) Notify();
  while (true) {
    co_await engine::NextFrame{};
    phase = TapUtility::GetTouchInfo();
    if (phase != TouchInfo::None && Handle(phase)) Notify();
  }
}

void PlayerOperationObserver::Reflect(engine::FieldVisitor& v) {
  v.Field("adaptRatio", adaptRatio);
  v.Field("provider", provider);
}

}  // namespace Korvane
