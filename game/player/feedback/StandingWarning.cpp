/*
 * Times how long the car has stood while the tracking camera approaches it, and shows or removes a
 * tip accordingly. Update checks the conditions each frame and calls Show or Hide, which share the
 * showing flag. A frame in which the conditions fail resets the timer, so standing time never adds
 * up over several stops.
 */
#include "game/player/feedback/StandingWarning.h"

#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Time.h"
#include "game/localization/Language.h"
#include "game/localization/Localization.h"
#include "game/player/PlayerProvider.h"
#include "game/presentation/camera/CameraProvider.h"
#include "game/presentation/camera/TargetTrackingCamera.h"
#include "game/ui/UITip.h"

CROSSWAY_REGISTER_COMPONENT(StandingWarning);

Korvane::TargetTrackingCamera* StandingWarning::Camera() const {
  Korvane::CameraProvider* provider = Korvane::CameraProvider::Instance();
  return provider ? dynamic_cast<Korvane::TargetTrackingCamera*>(provider->Tracker()) : nullptr;
}

bool StandingWarning::IsBeingLeftBehind(const Korvane::TargetTrackingCamera& cam) const {
  // The same conditions under which the camera creeps onto a standing car.
  const PlayerProvider* car = cam.playerProvider.get();
  if (!car || !cam.playTracking || cam.isGameOver || !cam.canUseApproach || !cam.isApproach) return false;
  return car->MyState() == Korvane::ActorState::State::Operational && !car->IsPlayerInReactiveState() &&
         car->CurrentSpeedRate() == 0.0f;
}

void StandingWarning::Update() {
  Korvane::TargetTrackingCamera* cam = Camera();
  if (!cam || !IsBeingLeftBehind(*cam)) {
    standingSeconds = 0.0f;
    Hide();
    return;
  }
  standingSeconds += engine::Time::deltaTime();
  const engine::Camera* view = engine::Camera::main();
  const PlayerProvider* car = cam->playerProvider.get();
  // Without a main camera low is false, so no tip is raised.
  const bool low = view && view->WorldToViewportPoint(car->transform()->position()).y < kWarnViewportY;
  if (standingSeconds < kMinStandingSeconds || !low) return;
  // Unscaled time keeps the renewal on pace when the game is slowed; the first showing does not
  // wait for it.
  sinceShown += engine::Time::unscaledDeltaTime();
  if (!showing || sinceShown >= kRefreshSeconds) Show();
}

void StandingWarning::Show() {
  UITip* tip = UITip::Instance();
  if (!tip) return;
  // Fetched once and kept, because Hide compares the tip's current text with this string.
  if (text.empty()) text = Localization::Instance()->GetString(Language::STANDING_WARNING);
  tip->Show(text);
  showing = true;
  sinceShown = 0.0f;
}

void StandingWarning::Hide() {
  if (!showing) return;
  showing = false;
  // Only our own line is taken down; another tip shown since keeps its two seconds.
  UITip* tip = UITip::Peek();
  if (tip && tip->tipText() && tip->tipText()->text() == text) tip->Close();
}
