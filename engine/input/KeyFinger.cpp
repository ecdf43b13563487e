/*
 * Merges the space bar and the mouse button into one finger. Each handler updates its own flag,
 * and Change queues a press or release only if the combined state flipped: space down, mouse down,
 * space up, mouse up gives one press and one release.
 */
#include "engine/input/KeyFinger.h"

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"

namespace engine {

void KeyFinger::Space(bool down) {
  if (down == space_) return;
  const bool was = this->down();
  space_ = down;
  Change(was, InputSystem::ReferenceToScreen({kReferenceX, kReferenceY}));
}

void KeyFinger::MouseButton(bool down, Vector2 screen) {
  if (!space_) Input::QueueMouseMove(screen);
  if (down == mouse_) return;
  const bool was = this->down();
  mouse_ = down;
  Change(was, screen);
}

void KeyFinger::MouseMove(Vector2 screen) {
  // While the space bar holds the finger, the pointer wandering off must not drag it.
  if (!space_) Input::QueueMouseMove(screen);
}

void KeyFinger::Release() { space_ = mouse_ = touch_ = false; }

void KeyFinger::Change(bool wasDown, Vector2 at) {
  const bool now = down();
  if (now == wasDown) return;
  if (now && space_ && Input::touchSupported()) {
    touch_ = true;
    Input::QueueTouch(kTouchId, Input::TouchAction::Down, at);
    return;
  }
  // Decided by how the press was sent, not by which input let go last, so a touch is always ended
  // as a touch.
  if (!now && touch_) {
    touch_ = false;
    Input::QueueTouch(kTouchId, Input::TouchAction::Up, at);
    return;
  }
  if (now && space_) Input::QueueMouseMove(at);
  Input::QueueMouseButton(0, now);
}

}  // namespace engine
