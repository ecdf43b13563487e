#pragma once
// Shows each score increment as a short-lived floating text in the scene: "+n" for a positioned
// increment, the near-miss phrase with "+n" under it when a message comes along.

#include <string>

#include "engine/core/Color.h"
#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "engine/scene/Script.h"
#include "game/core/Observer.h"

namespace Korvane {

class Spawner;
class BaseTextParts;

class ScoreObserver : public engine::Script<ScoreObserver, Observer> {
 public:
  static constexpr const char* kSpawnerPath = "Spawner/uGUISpawner";
  static constexpr const char* kTextPath = "Spawner/AddScoreText";
  static constexpr float kPlainHold = 0.75f, kPlainShrink = 0.2f;
  static constexpr float kNearMissHold = 1.0f, kNearMissShrink = 0.1f;
  static constexpr float kNearMissScale = 0.01f;

  engine::Ref<BaseTextParts> scoreText;
  engine::Ref<Spawner> addScoreTextSpawner;
  /// Colour of the near-miss popup; the level's colour scheme sets it.

  void Awake() override;
  void Notify() override {}
  void Notify(const std::any& param) override;
  void Notify(const std::any& param1, const std::any& param2) override;
  void Reflect(engine::FieldVisitor& v) override;

 private:
  /// A pooled text placed above worldPos facing the way the main camera faces; none without a pool.
  struct Popup {
    engine::Transform* pooled = nullptr;
    BaseTextParts* text = nullptr;
  };
  Popup Place(const engine::Vector3& worldPos);
  void Display(const Popup& popup, const std::string& message, float holdTime, float shrinkTime);
};

}  // namespace Korvane
