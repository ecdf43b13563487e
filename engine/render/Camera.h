#pragma once
// Cameras. Screen points are pixels from the bottom-left corner of the target (the screen or the
// camera's render texture); viewport points run 0..1 over the camera's rect; the z of a screen or
// viewport point is the distance in world units in front of the camera.

#include <memory>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/LayerMask.h"
#include "engine/render/Ray.h"
#include "engine/render/RenderLists.h"
#include "engine/render/Texture.h"
#include "engine/scene/Script.h"

namespace engine {

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };
template <>
struct EnumNames<CameraClearFlags> {
  static constexpr EnumName<CameraClearFlags> values[] = {{"Skybox", CameraClearFlags::Skybox},
                                                          {"SolidColor", CameraClearFlags::SolidColor},
                                                          {"Depth", CameraClearFlags::Depth},
                                                          {"Nothing", CameraClearFlags::Nothing}};
};

class Camera : public Script<Camera> {
 public:
  RenderListSlot renderListSlot;

  /// The first enabled camera tagged "MainCamera", or none.
  static Camera* main();
  /// Every enabled camera, in the order they were enabled.
  static const std::vector<Camera*>& allCameras();

  float fieldOfView() const { return fieldOfView_; }
  void setFieldOfView(float degrees) { fieldOfView_ = degrees; }
  bool orthographic() const { return orthographic_; }
  void setOrthographic(bool v) { orthographic_ = v; }
  float orthographicSize() const { return orthographicSize_; }
  void setOrthographicSize(float v) { orthographicSize_ = v; }
  float depth() const { return depth_; }
  void setDepth(float v) { depth_ = v; }
  CameraClearFlags clearFlags() const { return clearFlags_; }
  void setClearFlags(CameraClearFlags f) { clearFlags_ = f; }
  Color backgroundColor() const { return backgroundColor_; }
  void setBackgroundColor(const Color& c) { backgroundColor_ = c; }
  uint32_t cullingMask() const { return static_cast<uint32_t>(cullingMask_); }
  void setCullingMask(uint32_t mask) { cullingMask_ = static_cast<int>(mask); }
  float nearClipPlane() const { return nearClipPlane_; }
  void setNearClipPlane(float v) { nearClipPlane_ = v; }
  float farClipPlane() const { return farClipPlane_; }
  void setFarClipPlane(float v) { farClipPlane_ = v; }
  /// Normalized rectangle of the target the camera draws into (x, y, width, height).
  Vector4 rect() const { return rect_; }
  void setRect(Vector4 r) { rect_ = r; }
  const std::shared_ptr<RenderTexture>& targetTexture() const { return targetTexture_; }
  void setTargetTexture(std::shared_ptr<RenderTexture> t) { targetTexture_ = std::move(t); }

  /// Size of the target: the render texture, else the screen.
  Vector2 targetSize() const;
  /// The rect in pixels of the target (x, y, width, height).
  Vector4 pixelRect() const;
  int pixelWidth() const { return static_cast<int>(pixelRect().z); }
  int pixelHeight() const { return static_cast<int>(pixelRect().w); }
  float aspect() const;

  /// World to the camera's eye space in GL's right-handed convention (looking down -z).
  Matrix4x4 worldToCameraMatrix() const;
  /// GL clip space from eye space.
  Matrix4x4 projectionMatrix() const { return projectionMatrix(aspect()); }
  Matrix4x4 projectionMatrix(float aspect) const;

  Vector3 WorldToViewportPoint(const Vector3& world) const;
  Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
  Vector3 WorldToScreenPoint(const Vector3& world) const;
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  Vector3 ScreenToViewportPoint(const Vector3& screen) const;
  Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
  /// A ray from the near plane through the point.
  Ray ViewportPointToRay(const Vector3& viewport) const;
  Ray ScreenPointToRay(const Vector3& screen) const;

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Reflect(FieldVisitor& v) override;

 private:
  float fieldOfView_ = 60.0f;
  bool orthographic_ = false;
  float orthographicSize_ = 5.0f;
  float depth_ = 0.0f;
  CameraClearFlags clearFlags_ = CameraClearFlags::SolidColor;
  Color backgroundColor_{0.19f, 0.30f, 0.47f, 1.0f};
  int cullingMask_ = -1;
  float nearClipPlane_ = 0.3f;
  float farClipPlane_ = 1000.0f;
  Vector4 rect_{0.0f, 0.0f, 1.0f, 1.0f};
  std::shared_ptr<RenderTexture> targetTexture_;
};

}  // namespace engine
