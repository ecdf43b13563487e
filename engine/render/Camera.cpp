/*
 * Keeps enabled cameras in a shared render list and converts points between world, viewport and
 * screen space. The target's size and the normalized rect give the pixel rect, whose aspect feeds
 * both the projection and the way back from it. World points go through the matrices to the
 * viewport, while screen conversions only add the pixel rect on top, so a change to one direction
 * needs the same change in the other.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/input/Screen.h"
#include "engine/render/RenderLists.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

CROSSWAY_REGISTER_COMPONENT(Camera);

Camera* Camera::main() {
  for (Camera* c : RenderList<Camera>::items())
    if (c->CompareTag("MainCamera") && c->isActiveAndEnabled()) return c;
  return nullptr;
}

const std::vector<Camera*>& Camera::allCameras() { return RenderList<Camera>::items(); }

void Camera::OnEnable() { RenderList<Camera>::Add(this); }
void Camera::OnDisable() { RenderList<Camera>::Remove(this); }
void Camera::OnDestroy() { RenderList<Camera>::Remove(this); }

void Camera::Reflect(FieldVisitor& v) {
  v.Field("fieldOfView", fieldOfView_);
  v.Field("orthographic", orthographic_);
  v.Field("orthographicSize", orthographicSize_);
  v.Field("depth", depth_);
  v.Field("clearFlags", clearFlags_);
  v.Field("backgroundColor", backgroundColor_);
  v.Field("cullingMask", cullingMask_);
  v.Field("nearClipPlane", nearClipPlane_);
  v.Field("farClipPlane", farClipPlane_);
  v.Field("rect", rect_);
}

Vector2 Camera::targetSize() const {
  if (targetTexture_) return {static_cast<float>(targetTexture_->width()), static_cast<float>(targetTexture_->height())};
  return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

Vector4 Camera::pixelRect() const {
  Vector2 s = targetSize();
  // A rect of (0.5, 0, 0.5, 1) on an 800x600 target gives (400, 0, 400, 600).
  return {rect_.x * s.x, rect_.y * s.y, rect_.z * s.x, rect_.w * s.y};
}

float Camera::aspect() const {
  Vector4 r = pixelRect();
  return r.w > 0.0f ? r.z / r.w : 1.0f;
}

Matrix4x4 Camera::worldToCameraMatrix() const {
  // The world is left-handed; GL's eye space is right-handed: mirror z.
  Matrix4x4 camToWorld = TRS(transform()->position(), transform()->rotation(), V3::one);
  // The pose is built with unit scale, so a scaled object does not distort the view. A point 3
  // units ahead of the camera comes out at z -3.
  return glm::scale(Matrix4x4(1.0f), Vector3(1.0f, 1.0f, -1.0f)) * glm::inverse(camToWorld);
}

Matrix4x4 Camera::projectionMatrix(float a) const {
  // The orthographic size is half the height: 5 at aspect 2 spans 20 by 10 units.
  if (orthographic_)
    return glm::ortho(-orthographicSize_ * a, orthographicSize_ * a, -orthographicSize_, orthographicSize_, nearClipPlane_,
                      farClipPlane_);
  return glm::perspective(fieldOfView_ * Mathf::Deg2Rad, a, nearClipPlane_, farClipPlane_);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  Vector4 eye = worldToCameraMatrix() * Vector4(world, 1.0f);
  Vector4 clip = projectionMatrix() * eye;
  // Under perspective w is 0 for a point in the camera's own plane; the tiny value avoids dividing
  // by zero. The z returned below is negative for points behind the camera.
  float w = clip.w != 0.0f ? clip.w : 1e-12f;
  return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, -eye.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& vp) const {
  float nx = vp.x * 2.0f - 1.0f, ny = vp.y * 2.0f - 1.0f;
  Vector3 local;
  if (orthographic_) {
    local = {nx * orthographicSize_ * aspect(), ny * orthographicSize_, vp.z};
  } else {
    float t = std::tan(fieldOfView_ * Mathf::Deg2Rad * 0.5f);
    // At 90 degrees t is 1, so viewport (1, 0.5) at depth 10 with aspect 2 is local (20, 0, 10).
    local = {nx * t * aspect() * vp.z, ny * t * vp.z, vp.z};
  }
  return transform()->position() + transform()->rotation() * local;
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& vp) const {
  Vector4 r = pixelRect();
  return {r.x + vp.x * r.z, r.y + vp.y * r.w, vp.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
  Vector4 r = pixelRect();
  return {r.z != 0.0f ? (s.x - r.x) / r.z : 0.0f, r.w != 0.0f ? (s.y - r.y) / r.w : 0.0f, s.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }
Vector3 Camera::ScreenToWorldPoint(const Vector3& s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }

Ray Camera::ViewportPointToRay(const Vector3& vp) const {
  Vector3 nearPoint = ViewportToWorldPoint({vp.x, vp.y, nearClipPlane_});
  if (orthographic_) return Ray(nearPoint, transform()->forward());
  // Two points on the same viewport line, one unit of depth apart, give the direction; it is not
  // normalized here.
  Vector3 farPoint = ViewportToWorldPoint({vp.x, vp.y, nearClipPlane_ + 1.0f});
  return Ray(nearPoint, farPoint - nearPoint);
}

Ray Camera::ScreenPointToRay(const Vector3& s) const { return ViewportPointToRay(ScreenToViewportPoint(s)); }

}  // namespace engine
