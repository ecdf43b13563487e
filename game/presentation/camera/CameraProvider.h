/*
 * Gives the scene one shared entry to the camera. The action and the camera can be set beforehand
 * or filled in by Awake, while the tracker is handed over at run time through UpdateTracker and
 * replaces the one before it. Call sites can therefore switch tracking without knowing which
 * tracker is in use.
 */
#pragma once
// The camera's service point: camera actions, tracking on and off, and conversions between the
// world, the viewport and the screen through the main camera.

#include <vector>

#include "engine/core/Math.h"
#include "engine/scene/Object.h"
#include "game/core/SceneSingleton.h"
#include "game/presentation/camera/CameraFunctionType.h"
#include "game/presentation/camera/TargetTracker.h"

namespace engine {
class Camera;
}

namespace Korvane {

class CameraAction;

class CameraProvider : public SceneSingleton<CameraProvider> {
 public:
  engine::Ref<CameraAction> action;
  engine::Ref<engine::Camera> mainCamera;

  void Awake() override;

  void PlayAction(CameraFunctionType functionType);
  void PlayAction(CameraFunctionType functionType, const std::vector<float>& conditions);
  void StopAction(CameraFunctionType functionType);
  void UpdateIsTracking(bool isTrack);
  // Null is accepted and leaves no tracker, after which UpdateIsTracking does nothing.
  void UpdateTracker(TargetTracker* newTracker) { tracker = newTracker; }
  TargetTracker* Tracker() const { return tracker.get(); }

  engine::Vector2 GetWorldPos(engine::Vector2 viewPoint) const;
  engine::Vector3 GetScreenPos(const engine::Vector3& worldPos) const;
  engine::Vector3 GetViewportPos(const engine::Vector3& worldPos) const;
  float GetBottomFramePos() const;
  float GetLeftFramePos() const;
  float GetTopFramePos() const;
  float GetRightFramePos() const;
  engine::Vector2 GetCenterPos() const;
  // The comparison is strict: with the top edge at 5 and a margin of 1, a y of 6 is still inside
  // and 6.5 is out.
  bool CheckUpFrameOut(float y, float margin) const { return GetTopFramePos() + margin < y; }

  void Reflect(engine::FieldVisitor& v) override;

 private:
  engine::Camera* Cam() const;
  engine::Ref<TargetTracker> tracker;
};

}  // namespace Korvane
