#pragma once
// Camera actions played on request: zooms to a field of view and a decaying shake.

#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"
#include "engine/scene/Script.h"
#include "game/presentation/camera/CameraFunctionType.h"

namespace engine {
class Camera;
}

namespace Korvane {

class CameraFunction : public engine::Script<CameraFunction> {
 public:
  CameraFunctionType functionType = CameraFunctionType::ZOOM_IN;
  engine::Ref<engine::Camera> targetCamera;

  void Awake() override { OnCreate(); }
  /// Falls back to the main camera when none is set.
  virtual void OnCreate();
  virtual void PlayAction() {}
  virtual void PlayAction(const std::vector<float>& /*conditions*/) {}
  virtual void StopAction() {}

  void Reflect(engine::FieldVisitor& v) override;
};

class CameraAnimationFunction : public engine::Script<CameraAnimationFunction, CameraFunction> {
 public:
  bool useAnimationCurve = false;
  engine::AnimationCurve animationCurve;

  void StopAction() override;
  virtual void FinishAnimation() {}
  bool IsAnimating() const { return static_cast<bool>(cor); }

  void Reflect(engine::FieldVisitor& v) override;

 protected:
  /// Calls step(rate) each frame in unscaled time, then FinishAnimation.
  void Run(float duration, std::function<void(float)> step);
  engine::RoutineHandle cor;

 private:
  engine::Routine Animate(float duration, std::function<void(float)> step);
};

/// Both zooms run from the current field of view to conditions[1] over conditions[0] seconds.
class ZoomFunction : public engine::Script<ZoomFunction, CameraAnimationFunction> {
 public:
  float startSize = 60.0f;
  float endSize = 60.0f;
  void PlayAction(const std::vector<float>& conditions) override;
  void Reflect(engine::FieldVisitor& v) override;
};

class ZoomIn : public engine::Script<ZoomIn, ZoomFunction> {
 public:
  void OnCreate() override;
};

class ZoomOut : public engine::Script<ZoomOut, ZoomFunction> {
 public:
  void OnCreate() override;
};

class Shake : public engine::Script<Shake, CameraFunction> {
 public:
  engine::Vector3 prevShake{0.0f};
  float shakeSize = 0.0f;
  bool isShaking = false;
  float shakeFinishTime = 0.0f;
  float shakeDuration = 0.0f;

  void OnCreate() override;
  /// conditions: [size, duration in seconds].
  void PlayAction(const std::vector<float>& conditions) override;
  void LateUpdate() override;

  void Reflect(engine::FieldVisitor& v) override;
};

}  // namespace Korvane
