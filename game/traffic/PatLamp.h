#pragma once
// The flashing roof lamp of a police car: two lamps that take turns, sprites turned toward the
// camera.

#include <string>
#include <vector>

#include "engine/scene/Script.h"

namespace engine {
class Camera;
class Renderer;
}  // namespace engine

class PatLamp : public engine::Script<PatLamp> {
 public:
  void Awake() override;
  void Update() override;

  void Activate();
  void Deactivate();
  void UpdateFrashInterval(float interval) { lampInterval = interval; }
  /// Every lamp dark.
  void Init();

  const std::vector<engine::Renderer*>& Lamps() const { return lamps; }
  bool IsBillBoard() const { return isBillBoard; }
  float LampInterval() const { return lampInterval; }

  void Reflect(engine::FieldVisitor& v) override;

 private:
  struct OwnHandle {
    engine::RoutineHandle handle;
    OwnHandle() = default;
    OwnHandle(const OwnHandle&) {}
    OwnHandle& operator=(const OwnHandle&) { return *this; }
  };

  void Collect();
  void ShowLamp(size_t i, bool show);
  engine::Routine Flash();

  std::vector<std::string> lampNames{"LampRed", "LampBlue"};
  std::vector<engine::Renderer*> lamps;
  OwnHandle cor;
  float lampInterval = 0.25f;
  engine::Ref<engine::Camera> provider;
  bool isBillBoard = false;
};
