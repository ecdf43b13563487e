#pragma once
// Reads the finger once a frame while the car is driven and reports its phase, how far it was
// dragged from where it touched down and since the last frame (both normalized by one screen
// dimension, doubled and clamped to [-1, 1]) and how long it has been held.

#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Script.h"
#include "game/core/Observer.h"
#include "game/player/ActorBases.h"
#include "game/player/input/AdaptRatio.h"
#include "game/player/input/TouchInfo.h"

namespace Korvane {

class PlayerOperationObserver : public engine::Script<PlayerOperationObserver, Observer> {
 public:
  AdaptRatio adaptRatio = AdaptRatio::Width;
  engine::Ref<ActorProvider> provider;
  float screenWidth = 1.0f;
  float screenHeight = 1.0f;
  TouchInfo touchInfo = TouchInfo::None;
  engine::Vector2 touchPos{0.0f};
  engine::Vector2 prevTouchPos{0.0f};
  engine::Vector2 baseTouchPos{0.0f};
  float touchTime = 0.0f;
  engine::Vector2 normalizedDistanceToDrag{0.0f};
  engine::Vector2 normalizedDistanceToPrevTapPos{0.0f};

  /// `target` is the car's controller; its state part (on the same object) gates the reading.
  void Init(ActorProvider* target, AdaptRatio ratio);
  void Notify() override;
  void Update() override;
  void StartTouchInfoCor();
  void StopTouchInfoCor();
  bool IsPolling() const { return static_cast<bool>(touchCor); }

  void Reflect(engine::FieldVisitor& v) override;

 private:
  bool IsOperational() const;
  /// Handles one read phase; false when nothing is to be reported.
  bool Handle(TouchInfo phase);
  engine::Routine TouchInfoRoutine();

  engine::Ref<ActorState> state;
  engine::RoutineHandle touchCor;
};

}  // namespace Korvane
