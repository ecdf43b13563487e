/*
 * Turns the first touch, or the primary mouse button without touch support, into a phase and a
 * position. The position methods build on one another: viewport asks world, world asks screen, so
 * calling one of them also refreshes the shared TouchPos.
 */
#include "game/player/input/TapUtility.h"

#include "engine/input/Input.h"
#include "engine/render/Camera.h"

namespace Korvane {

TouchInfo TapUtility::GetTouchInfo() {
  using engine::Input;
  if (Input::touchSupported()) {
    if (Input::touchCount() <= 0) return TouchInfo::None;
    return static_cast<TouchInfo>(Input::GetTouch(0).phase);
  }
  // The press and release frames are tested before the held state, so a press reports Began rather
  // than Moved. A still mouse button reports Moved too, not Stationary.
  if (Input::GetMouseButtonDown(0)) return TouchInfo::Began;
  if (Input::GetMouseButtonUp(0)) return TouchInfo::Ended;
  if (Input::GetMouseButton(0)) return TouchInfo::Moved;
  return TouchInfo::None;
}

engine::Vector2 TapUtility::GetTouchPosition() {
  using engine::Input;
  engine::Vector2 pos{0.0f};
  if (Input::touchSupported()) {
    if (Input::touchCount() > 0) pos = Input::GetTouch(0).position;
  } else if (GetTouchInfo() != TouchInfo::None) {
    const engine::Vector3 m = Input::mousePosition();
    pos = {m.x, m.y};
  }
  TouchPos = pos;
  return pos;
}

engine::Vector2 TapUtility::GetTouchWorldPosition(const engine::Camera* targetCamera) {
  const engine::Vector2 p = GetTouchPosition();
  // Without a camera the pixels are passed on unconverted, here and in the viewport method.
  if (!targetCamera) return p;
  const engine::Vector3 w = targetCamera->ScreenToWorldPoint({p.x, p.y, 0.0f});
  return {w.x, w.y};
}

engine::Vector2 TapUtility::GetTouchViewportPosition(const engine::Camera* targetCamera) {
  const engine::Vector2 w = GetTouchWorldPosition(targetCamera);
  if (!targetCamera) return w;
  const engine::Vector3 v = targetCamera->WorldToViewportPoint({w.x, w.y, 0.0f});
  return {v.x, v.y};
}

}  // namespace Korvane
