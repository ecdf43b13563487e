#pragma once
// The state of touches, mouse and keys as seen during the current frame. Events queued by the
// display (or a script) between frames are applied at the start of the next frame. Positions are
// screen pixels with y counted up from the bottom edge.
//
// A press and a release of the same finger, button or key within one frame are spread over two
// frames, so that a quick tap is never lost.

#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
  int fingerId = 0;
  Vector2 position{0.0f};
  Vector2 deltaPosition{0.0f};
  float deltaTime = 0.0f;
  TouchPhase phase = TouchPhase::Canceled;
};

// Android's back key arrives as Escape.
enum class KeyCode { None = 0, Return = 13, Escape = 27, Space = 32, M = 109, P = 112 };

class Input {
 public:
  static int touchCount();
  /// The touch at an index of this frame; a cancelled default for an index out of range.
  static Touch GetTouch(int index);
  static bool touchSupported();

  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vector3 mousePosition();

  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);

  // Feeding, by the platform layer and by input scripts.
  enum class TouchAction { Down, Move, Up, Cancel };
  static void QueueTouch(int fingerId, TouchAction action, Vector2 position);
  static void QueueMouseButton(int button, bool down);
  static void QueueMouseMove(Vector2 position);
  static void QueueKey(KeyCode key, bool down);
  static void SetTouchSupported(bool supported);
  /// Focus lost: touches are cancelled, buttons and keys released (from the next frame on).
  static void CancelAll();

  /// Applies the queued events; called once at the start of every frame.
  static void NewFrame(float unscaledDeltaTime);
  /// Forgets all state and queued events.
  static void Reset();
};

}  // namespace engine
