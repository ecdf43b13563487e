#pragma once
// The marked stop point of the tutorial: a car arriving with the finger down finds time standing
// and the scene darkened until the finger lifts; lifting clears the way on the street ahead.

#include "engine/scene/Routine.h"
#include "engine/scene/Script.h"

class TutorialStop;
class TutorialSpot;
namespace engine {
class Light;
}

class TutorialTimeStop : public engine::Script<TutorialTimeStop> {
 public:
  static constexpr float kFadeSeconds = 0.2f;

  bool canUse = true;
  engine::Ref<TutorialStop> myRoad;
  engine::Ref<TutorialSpot> spot;

  void Awake() override;
  void OnTriggerEnter(engine::Collider* other) override;
  /// The player has shown both gestures already: no stop, the way is cleared at once.
  void MakeNeedless();
  bool IsStopping() const { return stopping_; }

  void Reflect(engine::FieldVisitor& v) override;

 private:
  engine::Routine TimeStop();
  void DisableTrigger();
  void FadeLight(float to);
  engine::Ref<engine::Light> light_;
  float litIntensity_ = 1.0f;
  bool stopping_ = false;
};
