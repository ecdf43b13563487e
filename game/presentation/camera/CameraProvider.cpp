/*
 * Gathers camera requests in one place and hands them on: actions go to the CameraAction, tracking
 * switches to the registered tracker, and conversions to the camera. Awake fills in the parts that
 * were not set beforehand. Requests made while the action or tracker is absent are dropped
 * silently, and conversions without a camera return their input.
 */
#include "game/presentation/camera/CameraProvider.h"

#include "engine/render/Camera.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Fields.h"
#include "game/presentation/camera/CameraAction.h"
#include "game/presentation/camera/TargetTracker.h"

namespace Korvane {

CROSSWAY_REGISTER_COMPONENT(CameraProvider);

void CameraProvider::Awake() {
  // An object that fails the instance check is left without the setup below.
  if (!CheckInstance()) return;
  if (!action) action = GetComponent<CameraAction>();
  // Added only when the object has none, so a component placed beforehand keeps its functions.
  if (!action) action = gameObject()->AddComponent<CameraAction>();
  if (!mainCamera) mainCamera = GetComponent<engine::Camera>();
}

// Looked up at each call, so a main camera that appears later is still found when this object has
// none.
engine::Camera* CameraProvider::Cam() const {
  if (mainCamera) return mainCamera.get();
  return engine::Camera::main();
}

void CameraProvider::PlayAction(CameraFunctionType functionType) {
  if (action) action->PlayAction(functionType);
}

void CameraProvider::PlayAction(CameraFunctionType functionType, const std::vector<float>& conditions) {
  if (action) action->PlayAction(functionType, conditions);
}

void CameraProvider::StopAction(CameraFunctionType functionType) {
  if (action) action->StopAction(functionType);
}

void CameraProvider::UpdateIsTracking(bool isTrack) {
  if (tracker) tracker->UpdateIsTrack(isTrack);
}

// The point is converted at depth 0 and the resulting z is dropped.
engine::Vector2 CameraProvider::GetWorldPos(engine::Vector2 viewPoint) const {
  engine::Camera* cam = Cam();
  if (!cam) return viewPoint;
  engine::Vector3 w = cam->ViewportToWorldPoint({viewPoint.x, viewPoint.y, 0.0f});
  return {w.x, w.y};
}

engine::Vector3 CameraProvider::GetScreenPos(const engine::Vector3& worldPos) const {
  engine::Camera* cam = Cam();
  return cam ? cam->WorldToScreenPoint(worldPos) : worldPos;
}

engine::Vector3 CameraProvider::GetViewportPos(const engine::Vector3& worldPos) const {
  engine::Camera* cam = Cam();
  return cam ? cam->WorldToViewportPoint(worldPos) : worldPos;
}

// The edges come from two viewport corners: (0, 0) is bottom left and (1, 1) is top right. They
// are worked out anew at each call, so they follow a moving camera. With no camera they are simply
// 0 and 1.
float CameraProvider::GetBottomFramePos() const { return GetWorldPos({0.0f, 0.0f}).y; }
float CameraProvider::GetLeftFramePos() const { return GetWorldPos({0.0f, 0.0f}).x; }
float CameraProvider::GetTopFramePos() const { return GetWorldPos({1.0f, 1.0f}).y; }
float CameraProvider::GetRightFramePos() const { return GetWorldPos({1.0f, 1.0f}).x; }
engine::Vector2 CameraProvider::GetCenterPos() const { return GetWorldPos({0.5f, 0.5f}); }

void CameraProvider::Reflect(engine::FieldVisitor& v) {
  v.Field("action", action);
  v.Field("mainCamera", mainCamera);
}

}  // namespace Korvane
