#pragma once
// The stretch before the tutorial's stop point: a player who holds and lifts here has shown both
// gestures, so the stop is not needed.

#include "engine/scene/Script.h"

class TutorialTimeStop;

class PrevCover : public engine::Script<PrevCover> {
 public:
  bool isMove = false;
  bool isStop = false;
  engine::Ref<TutorialTimeStop> timerStop;

  void OnTriggerStay(engine::Collider* other) override;

  void Reflect(engine::FieldVisitor& v) override;

 private:
  void MakeNeedless();
};
