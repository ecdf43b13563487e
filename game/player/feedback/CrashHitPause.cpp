#include "game/player/feedback/CrashHitPause.h"

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/World.h"
#include "game/core/TimeController.h"
#include "game/player/PlayerProvider.h"

CROSSWAY_REGISTER_COMPONENT(CrashHitPause);

void CrashHitPause::Start() {
  car = engine::World::current().FindObjectOfType<PlayerProvider>();
  if (car) car->onCrashedObstacleAction.Add(this, &CrashHitPause::OnCrashed);
}

void CrashHitPause::OnDestroy() {
  if (car) car->onCrashedObstacleAction.RemoveAll(this);
}

void CrashHitPause::OnCrashed() {
  Korvane::TimeController* time = Korvane::TimeController::Instance();
  // A pace set by someone else (the tutorial's freeze, a fade) is theirs to keep.
  if (!time || pauseCor || time->IsFading() || time->currentTimeScale != time->baseTimeScale) return;
  time->UpdateTimeScale(kHitTimeScale);
  pauseCor = StartCoroutine(Pause());
}

engine::Routine CrashHitPause::Pause() {
  co_await engine::WaitForSecondsRealtime(kHoldSeconds);
  pauseCor = {};
  Korvane::TimeController* time = Korvane::TimeController::Instance();
  // Someone who set a pace of their own meanwhile keeps it.
  if (time && !time->IsFading() && time->currentTimeScale == kHitTimeScale)
    time->FadeTimer(kHitTimeScale, time->baseTimeScale, kRecoverSeconds, {});
}
