#pragma once
// Shows each score increment as a short-lived floating text in the scene: "+n" for a positioned
// increment, the near-miss phrase with "+n" under it when a message comes along.

#include <array>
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
  /// A near-miss text stands this far above the car on screen (world units along the camera's
  /// up), clear of the hold hint under the car, and rides with the camera, so that a car driving
  /// on does not leave it to slide down over the hint.
  static constexpr float kNearMissAbove = 2.5f;
  /// The height of one near-miss text: a new one goes up by this over one still showing.
  static constexpr float kNearMissLine = 2.0f;
  static constexpr size_t kMaxNearMisses = 6;

  engine::Ref<BaseTextParts> scoreText;
  engine::Ref<Spawner> addScoreTextSpawner;

  void Awake() override;
  void LateUpdate() override;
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
  /// Where a near-miss text for worldPos stands relative to the camera, above those showing.
  engine::Vector3 NearMissOffset(const engine::Vector3& worldPos) const;

  struct Riding {
    engine::Ref<engine::GameObject> text;
    engine::Vector3 offset;  // from the camera
  };
  std::array<Riding, kMaxNearMisses> nearMisses;
};

}  // namespace Korvane
