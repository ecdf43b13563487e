#pragma once
// Road vehicles with head and back lights and a horn. Each builds its visible model at creation
// from a model template: a child "Model" with a box collider fitted to it.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "game/traffic/Obstacle.h"

namespace engine {
class AudioClip;
}
class ObstacleLight;

class BaseCar : public engine::Script<BaseCar, Obstacle> {
 public:
  void Awake() override;
  void Start() override;
  void OnActivate() override;
  void OnDeactivate() override;
  void OnTriggerEnter(engine::Collider* other) override;
  void Lanch() override;
  void OnCrashBarrier(const engine::Vector3& centerPos) override;

  /// Plays the horn when the player's near-miss zone touches the car.
  virtual void OnNearMissAreaEnter(engine::Collider* other);

  void setHornSound(std::shared_ptr<engine::AudioClip> clip) { hornSound = std::move(clip); }
  void ShowLights();
  void HideLights();

  const std::vector<ObstacleLight*>& Lights() const { return lights; }
  /// The colour variation drawn for this car ("" when its kind has none).
  const std::string& ColorVariation() const { return colorVariation; }
  /// Draws one of the kind's colour textures, skipping those that match the player's paint, and
  /// tints the body with it.
  void ApplyColorVariation(const std::vector<std::string>& variations,
                           const std::optional<engine::Color>& playerColour);

  void Reflect(engine::FieldVisitor& v) override;

 protected:
  /// The model template this car is built from.
  virtual std::string ModelPath() const { return modelPath; }
  void BuildModel();

  std::string hornSoundPath = "Sound/car_horn";
  std::shared_ptr<engine::AudioClip> hornSound;
  std::vector<ObstacleLight*> lights;
  engine::Vector3 initScale{1.0f};
  bool isTowCoin = false;
  std::string modelPath;
  std::string colorVariation;
};

class Car : public engine::Script<Car, BaseCar> {};

class Bus : public engine::Script<Bus, BaseCar> {};

/// Without a model of its own a truck takes the environment's truck model.
class Truck : public engine::Script<Truck, BaseCar> {
 protected:
  std::string ModelPath() const override;
};
