#pragma once
// The level-crossing alarm: it flashes its lamps, rings and sends one train per cycle through the
// railway or lane it stands on, until that piece is crashed into or taken off.

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/scene/Routine.h"
#include "game/stage/MapObject.h"

class ITrainRoad;
class Lamp;

class CrossingAlarm : public engine::Script<CrossingAlarm, Korvane::MapObject> {
 public:
  static constexpr float kFlashStep = 0.1f;
  static constexpr int kFlashes = 6;

  void Awake() override;
  void OnActivate() override;
  void OnDeactivate() override;
  /// Stops the cycle and puts the lamps out.
  void StopAlart();

  bool IsRunning() const { return static_cast<bool>(cor.handle); }
  float Duration() const { return duration; }
  float MaxDuration() const { return maxDuration; }
  /// The longest pause between trains for the next activation (at least the shortest); 0 or
  /// less restores the template's.
  void setMaxDuration(float seconds);
  Lamp* MyLamp() const { return lamp; }
  /// Trains sent since the last activation.
  int TrainsSent() const { return trainsSent; }
  /// Whether the barrier arm is across the road (or on its way down).
  bool IsBarrierDown() const { return barrierDown; }

  void Reflect(engine::FieldVisitor& v) override;

 private:
  engine::Routine AlarmRoutine();
  engine::Routine TrainSoundLater();
  void LowerBarrier(bool down);
  engine::Routine MoveBarrier(float from, float to);
  void PlayNear(const std::shared_ptr<engine::AudioClip>& clip);

  OwnHandle cor;
  OwnHandle soundCor;
  OwnHandle barrierCor;
  /// The arm, turned up out of the way between warnings.
  engine::Ref<engine::Transform> barrier;
  bool barrierDown = false;
  Lamp* lamp = nullptr;
  ITrainRoad* trainRoad = nullptr;
  std::string alartSoundPath = "Sound/crossing_bell";
  std::string trainSoundPath = "Sound/train";
  std::shared_ptr<engine::AudioClip> alartSound;
  std::shared_ptr<engine::AudioClip> trainSound;
  float maxDuration = 7.0f;
  float authoredMaxDuration = 7.0f;
  float duration = 2.5f;
  int trainsSent = 0;
};
