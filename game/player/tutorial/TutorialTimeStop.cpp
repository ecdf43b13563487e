/*
 * Freezes the game when the player's collider arrives and waits for the held touch to end, then
 * restores time and light and releases the street. PrevCover can call this off beforehand through
 * MakeNeedless, which clears canUse. The light fade runs on unscaled time, so it carries on while
 * the game stands still.
 */
#include "game/player/tutorial/TutorialTimeStop.h"

#include "engine/physics/Collider.h"
#include "engine/render/Light.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/core/TimeController.h"
#include "game/player/input/TapUtility.h"
#include "game/player/tutorial/TutorialSpot.h"
#include "game/player/tutorial/TutorialStop.h"
#include "game/presentation/DirectionalLight.h"

CROSSWAY_REGISTER_COMPONENT(TutorialTimeStop);

namespace {
bool IsHolding(TouchInfo t) { return t == TouchInfo::Moved || t == TouchInfo::Stationary; }
}  // namespace

void TutorialTimeStop::Awake() {
  // A road set in the scene data wins over the one found among the parents.
  if (!myRoad) myRoad = GetComponentInParent<TutorialStop>();
  for (engine::Light* l : engine::World::current().FindObjectsOfType<engine::Light>())
    if (l->type() == engine::LightType::Directional) {
      light_ = l;
      // Remembered so that the fade back ends at the scene's own brightness; the first directional
      // light found is used.
      litIntensity_ = l->intensity();
      break;
    }
}

void TutorialTimeStop::OnTriggerEnter(engine::Collider* other) {
  if (!other || !other->gameObject()->CompareTag("Player")) return;
  if (canUse)
    StartCoroutine(TimeStop());
  else if (myRoad)
    myRoad->OnRelease();
  // One arrival is enough: with the trigger off, the stop cannot begin twice.
  DisableTrigger();
}

void TutorialTimeStop::DisableTrigger() {
  if (auto* trigger = GetComponent<engine::Collider>()) trigger->setEnabled(false);
}

void TutorialTimeStop::MakeNeedless() {
  // A second call returns here, so the street is released once by this path.
  if (!canUse) return;
  canUse = false;
  if (myRoad) myRoad->OnRelease();
  DisableTrigger();
}

void TutorialTimeStop::FadeLight(float to) {
  engine::Light* l = light_.get();
  if (!l) return;
  auto* fader = l->GetComponent<DirectionalLight>();
  // The fader is added on first need, so the light needs no preparation in the scene.
  if (!fader) fader = l->gameObject()->AddComponent<DirectionalLight>();
  fader->UpdateIntensity(to, kFadeSeconds);
}

engine::Routine TutorialTimeStop::TimeStop() {
  stopping_ = true;
  Korvane::TimeController* time = Korvane::TimeController::Instance();
  if (time) time->FadeTimer(1.0f, 0.0f, kFadeSeconds, {});
  FadeLight(0.0f);
  while (IsHolding(Korvane::TapUtility::GetTouchInfo())) co_await engine::NextFrame{};
  // Time is restored before the short wait below, which counts game time and would not run out at
  // a scale of 0.
  if (time) time->UpdateTimeScale(1.0f);
  FadeLight(litIntensity_);
  if (myRoad) myRoad->OnRelease();
  stopping_ = false;
  co_await engine::WaitForSeconds(0.1);
  if (spot) spot->Hide();
}

void TutorialTimeStop::Reflect(engine::FieldVisitor& v) {
  v.Field("canUse", canUse);
  v.Field("myRoad", myRoad);
  v.Field("spot", spot);
}
