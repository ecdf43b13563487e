#pragma once
// The finger of a desktop: the primary mouse button, or the space bar held at a fixed point of the
// play area. Both feed the primary button (or, on a touch screen, one touch), so the game, the
// recorder and scripted replays see one finger whichever drives it; it is down while either is.

#include "engine/core/Math.h"

namespace engine {

class KeyFinger {
 public:
  /// Where the space bar presses, in 1080x1920 reference pixels (y up): the road below the
  /// title's hint, clear of every button.
  static constexpr float kReferenceX = 540.0f;
  static constexpr float kReferenceY = 760.0f;
  /// The touch id the space bar uses on a touch screen, above any real finger's slot.
  static constexpr int kTouchId = 63;

  void Space(bool down);
  void MouseButton(bool down, Vector2 screen);
  void MouseMove(Vector2 screen);
  /// Focus lost: both let go, without queuing anything (the input layer cancels on its own).
  void Release();

  bool down() const { return space_ || mouse_; }

 private:
  void Change(bool wasDown, Vector2 at);

  bool space_ = false;
  bool mouse_ = false;
  bool touch_ = false;  // the space finger went down as a touch
};

}  // namespace engine
