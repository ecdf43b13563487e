#pragma once
// The gauge beside the car that charges while the finger is held and, when full, switches the
// car into its power-up mode; released, it drains and the car turns back to normal.

#include "engine/scene/Object.h"
#include "game/player/input/GaugeParts.h"

class PlayerProvider;

class HoldGauge : public engine::Script<HoldGauge, Korvane::GaugeParts> {
 public:
  static constexpr float kStepSeconds = 0.1f;
  static constexpr float kDrainNormal = 1.8f;
  static constexpr float kDrainPowerUp = 2.5f;
  static constexpr float kStartDrop = 100.0f;  // canvas units below the car when a run starts
  static constexpr float kFollowBehind = 1.7f;

  int smooth = 8;
  float progressSpeed = 1.0f;
  engine::Ref<PlayerProvider> playerProvider;
  bool isActive = false;

  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  /// Without a car there is nothing to charge: the gauge stays hidden.
  bool CanActivate() override;
  void OnActivate() override;
  void OnDeactivate() override;

  void Lanch();
  void Reset();
  void OnStart();

  void Reflect(engine::FieldVisitor& v) override;

 private:
  void Subscribe(PlayerProvider* p);
  /// Follows the car and fills or drains with the finger.
  void Follow();
  void Fill();
  float Aim() const;
  void Drain();
  // The gauge lies centred in a window that fills its canvas.
  engine::Vector2 ToCanvas(engine::Vector2 screen) const;
  engine::Vector2 CanvasPosition() const;
  void SetCanvasPosition(engine::Vector2 at);
  int deactivateHandler = -1;
};
