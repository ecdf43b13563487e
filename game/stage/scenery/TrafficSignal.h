#pragma once
// The signal beside a crossing: its model is the current colour scheme's signal, built at
// creation as a child "Model" that vehicles and the player can touch without being stopped.

#include "game/stage/MapObject.h"

class TrafficSignal : public engine::Script<TrafficSignal, Korvane::MapObject> {
 public:
  void Awake() override;
  void Reflect(engine::FieldVisitor& v) override;

 private:
  engine::Vector3 initScale{1.0f};
};
