#pragma once
// The play camera: follows the car from behind at its rest offset, lags a fast car and, once the
// car stands, creeps forward onto it; a car that sinks out of the bottom tenth of the picture has
// been left behind and the run ends.

#include "engine/scene/Routine.h"
#include "game/presentation/camera/TargetTracker.h"

class PlayerProvider;
namespace Korvane {
class MapObject;
}

namespace Korvane {

class TargetTrackingCamera : public engine::Script<TargetTrackingCamera, TargetTracker> {
 public:
  static constexpr float kFarMargin = -0.2f;
  static constexpr float kApproachRate = 0.0625f;
  static constexpr float kFrameOutViewportY = 0.1f;
  static constexpr float kClosingSeconds = 1.0f;
  static constexpr float kStopFollowDelay = 0.05f;
  static constexpr float kContinueBack = 3.0f;

  engine::Vector3 diffPos{0.0f};
  engine::Ref<PlayerProvider> playerProvider;
  bool isGameOver = false;
  bool isApproach = false;
  bool canUseApproach = true;
  /// How far ahead of its rest offset the camera looks at top speed, in step with the car's
  /// speed rate: a fast car sits lower in the picture and sees more of the road ahead.
  float lookAhead = 0.0f;

  void OnCreate() override;
  void Start() override;
  void OnDestroy() override;
  void OnTick() override;

  void UpdateUseApproach(bool canUse) { canUseApproach = canUse; }
  /// Continue: back behind the car, running again.
  void Reactivate();
  /// The level is cleared: following and the approach end for good.
  void OnGoal();
  void OnActivate();
  void OnDeactivate(MapObject* opp, float speedRate);
  /// The car has been left behind.
  void GameOver();

  void Reflect(engine::FieldVisitor& v) override;

 private:
  void Approach();
  engine::Vector3 ApproachPoint() const;
  engine::Routine Closing();
  engine::Routine StopFollowing();
  void Attach(PlayerProvider* p);

  engine::RoutineHandle closingCor;
  engine::RoutineHandle stopCor;
  int deactivateHandler = -1;
};

}  // namespace Korvane
