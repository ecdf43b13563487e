/*
 * Turns queued touch, button, key and pointer events into a snapshot that stays the same for a
 * whole frame. The Queue calls and CancelAll only append; NewFrame drops last frame's edges,
 * replays the queue in order against the one shared State, and carries over what has to wait. The
 * getters read that State until the next NewFrame. Each finger, button and key is a channel, and
 * once a channel has changed state in a frame, its further events are held back. Nothing here
 * locks, so queueing, NewFrame and the getters belong on one thread.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <array>

namespace engine {
namespace {

// One struct serves all kinds: id is a finger id, a button number or a key index. Only touches use
// action, only buttons and keys use down, and only touches and moves use position.
struct QueuedEvent {
  enum Kind { TouchEvent, Button, Move, Key, CancelEverything } kind;
  int id = 0;
  Input::TouchAction action = Input::TouchAction::Move;
  bool down = false;
  Vector2 position{0.0f};
};

// previous is the position at the start of the frame, from which the delta is taken. changed means
// an event has already set this frame's phase, so the last pass of NewFrame must leave it alone.
struct TouchState {
  int fingerId;
  Vector2 position;
  Vector2 previous;
  TouchPhase phase;
  bool changed;
};

// held lasts across frames; down and up are edges that NewFrame clears, so they read true for one
// frame.
struct ButtonState {
  bool held = false, down = false, up = false;
};

constexpr int kButtons = 3;
constexpr int kKeys = 128;

struct State {
  std::vector<QueuedEvent> queue;
  // A frame's deferred events and changed channels; kept so that a frame allocates nothing.
  std::vector<QueuedEvent> later;
  std::vector<int> blocked;
  std::vector<TouchState> touches;
  std::array<ButtonState, kButtons> buttons{};
  std::array<ButtonState, kKeys> keys{};
  Vector2 mouse{0.0f};
  float deltaTime = 0.0f;
  bool touchSupported = false;
};

// A function-local static is built on first use, so input may be queued even during static
// initialization.
State& S() {
  static State s;
  return s;
}

// The pointer goes into the touches vector, so it must not be used after a touch is added or
// erased.
TouchState* FindTouch(int fingerId) {
  for (auto& t : S().touches)
    if (t.fingerId == fingerId) return &t;
  return nullptr;
}

bool Live(TouchPhase p) { return p != TouchPhase::Ended && p != TouchPhase::Canceled; }

// Channels: fingers, buttons and keys each get their own id range.
int FingerChannel(int id) { return id; }
// Button 2 becomes channel -1002 and key 27 becomes -2027. With non-negative finger ids the ranges
// cannot meet, so one list of blocked channels serves all three.
int ButtonChannel(int b) { return -1000 - b; }
int KeyChannel(int k) { return -2000 - k; }

// Applies a press or release; false when it must wait for the next frame.
bool ApplyButton(ButtonState& b, bool down, bool blocked) {
  if (down == b.held) return true;  // nothing changes
  // State is left untouched here, so the caller can queue the same event again.
  if (blocked) return false;
  b.held = down;
  (down ? b.down : b.up) = true;
  return true;
}

}  // namespace

int Input::touchCount() { return static_cast<int>(S().touches.size()); }

Touch Input::GetTouch(int index) {
  Touch t;
  if (index < 0 || index >= touchCount()) return t;
  const TouchState& s = S().touches[index];
  t.fingerId = s.fingerId;
  t.position = s.position;
  t.deltaPosition = s.phase == TouchPhase::Began ? Vector2(0.0f) : s.position - s.previous;
  t.deltaTime = S().deltaTime;
  t.phase = s.phase;
  return t;
}

bool Input::touchSupported() { return S().touchSupported; }
void Input::SetTouchSupported(bool supported) { S().touchSupported = supported; }

bool Input::GetMouseButton(int b) { return b >= 0 && b < kButtons && S().buttons[b].held; }
bool Input::GetMouseButtonDown(int b) { return b >= 0 && b < kButtons && S().buttons[b].down; }
bool Input::GetMouseButtonUp(int b) { return b >= 0 && b < kButtons && S().buttons[b].up; }
Vector3 Input::mousePosition() { return {S().mouse.x, S().mouse.y, 0.0f}; }

// Gives the slot in the key array, or -1 for None and for codes from 128 up. Callers test for -1
// before they index.
static int KeyIndex(KeyCode k) {
  int i = static_cast<int>(k);
  return i > 0 && i < kKeys ? i : -1;
}
bool Input::GetKey(KeyCode k) { return KeyIndex(k) >= 0 && S().keys[KeyIndex(k)].held; }
bool Input::GetKeyDown(KeyCode k) { return KeyIndex(k) >= 0 && S().keys[KeyIndex(k)].down; }
bool Input::GetKeyUp(KeyCode k) { return KeyIndex(k) >= 0 && S().keys[KeyIndex(k)].up; }

void Input::QueueTouch(int fingerId, TouchAction action, Vector2 position) {
  S().queue.push_back({QueuedEvent::TouchEvent, fingerId, action, false, position});
}
// Bad button numbers are dropped here, because NewFrame indexes the button array without another
// check.
void Input::QueueMouseButton(int button, bool down) {
  if (button < 0 || button >= kButtons) return;
  S().queue.push_back({QueuedEvent::Button, button, TouchAction::Move, down, {}});
}
void Input::QueueMouseMove(Vector2 position) {
  S().queue.push_back({QueuedEvent::Move, 0, TouchAction::Move, false, position});
}
void Input::QueueKey(KeyCode key, bool down) {
  if (KeyIndex(key) < 0) return;
  S().queue.push_back({QueuedEvent::Key, KeyIndex(key), TouchAction::Move, down, {}});
}
// Queued rather than applied at once, so input that arrived before the loss of focus is still
// played first.
void Input::CancelAll() { S().queue.push_back({QueuedEvent::CancelEverything, 0, TouchAction::Cancel, false, {}}); }

void Input::NewFrame(float unscaledDeltaTime) {
  State& s = S();
  s.deltaTime = unscaledDeltaTime;
  // An ended or cancelled touch stays visible for one frame. Erasing it before the queue is
  // replayed lets the same finger id land again in this frame as a new touch.
  std::erase_if(s.touches, [](const TouchState& t) { return !Live(t.phase); });
  for (auto& t : s.touches) {
    t.previous = t.position;
    t.changed = false;
    t.phase = TouchPhase::Stationary;  // until this frame's events say otherwise
  }
  for (auto& b : s.buttons) b.down = b.up = false;
  for (auto& k : s.keys) k.down = k.up = false;

  std::vector<QueuedEvent>& later = s.later;
  std::vector<int>& blocked = s.blocked;  // channels that changed state this frame (a few)
  later.clear();
  blocked.clear();
  auto isBlocked = [&](int channel) { return std::find(blocked.begin(), blocked.end(), channel) != blocked.end(); };
  auto block = [&](int channel) {
    if (!isBlocked(channel)) blocked.push_back(channel);
  };
  // Blocks the channel as well as storing the event, so later events of that channel line up
  // behind it and keep their order.
  auto defer = [&](int channel, const QueuedEvent& e) {
    block(channel);
    later.push_back(e);
  };

  // Example: finger 0 sends Down, Move and Up before one frame. Down adds the touch as Began and
  // blocks channel 0, so Move and Up are deferred. The next frame applies the move and ends the
  // touch, and the frame after that erases it.
  for (const QueuedEvent& e : s.queue) {
    switch (e.kind) {
      case QueuedEvent::TouchEvent: {
        int ch = FingerChannel(e.id);
        if (isBlocked(ch)) {
          defer(ch, e);
          break;
        }
        TouchState* t = FindTouch(e.id);
        // A Down for a finger already in the list only moves it. Move, Up or Cancel for an unknown
        // finger matches no branch and is dropped.
        if (e.action == TouchAction::Down && !t) {
          s.touches.push_back({e.id, e.position, e.position, TouchPhase::Began, true});
          block(ch);
        } else if (t && (e.action == TouchAction::Move || e.action == TouchAction::Down)) {
          t->position = e.position;
        } else if (t && (e.action == TouchAction::Up || e.action == TouchAction::Cancel)) {
          if (t->phase == TouchPhase::Began) {
            defer(ch, e);
          } else {
            t->position = e.position;
            t->phase = e.action == TouchAction::Up ? TouchPhase::Ended : TouchPhase::Canceled;
            t->changed = true;
            block(ch);
          }
        }
        break;
      }
      case QueuedEvent::Button: {
        int ch = ButtonChannel(e.id);
        // The blocked test comes before the comparison with held. With press, release, press in
        // one frame, the second press matches the current state but must still follow the deferred
        // release; the three then take three frames. A repeat that changes nothing does not block
        // the channel.
        if (isBlocked(ch)) defer(ch, e);
        else if (e.down != s.buttons[e.id].held && ApplyButton(s.buttons[e.id], e.down, false)) block(ch);
        break;
      }
      case QueuedEvent::Key: {
        int ch = KeyChannel(e.id);
        if (isBlocked(ch)) defer(ch, e);
        else if (e.down != s.keys[e.id].held && ApplyButton(s.keys[e.id], e.down, false)) block(ch);
        break;
      }
      // Moves have no channel and are not deferred: the last one wins, and a button event held
      // over to the next frame meets the newer pointer position.
      case QueuedEvent::Move:
        s.mouse = e.position;
        break;
      // Works channel by channel. A finger that began in this frame is reported as Began now, and
      // its cancel waits for the next frame.
      case QueuedEvent::CancelEverything: {
        for (auto& t : s.touches) {
          if (!Live(t.phase)) continue;
          QueuedEvent cancel{QueuedEvent::TouchEvent, t.fingerId, TouchAction::Cancel, false, t.position};
          if (isBlocked(FingerChannel(t.fingerId))) {
            defer(FingerChannel(t.fingerId), cancel);
          } else {
            t.phase = TouchPhase::Canceled;
            t.changed = true;
            block(FingerChannel(t.fingerId));
          }
        }
        // For a held button, ApplyButton fails only if its channel is blocked, and then the
        // release is deferred. Keys work the same way.
        for (int b = 0; b < kButtons; ++b)
          if (s.buttons[b].held && !ApplyButton(s.buttons[b], false, isBlocked(ButtonChannel(b))))
            defer(ButtonChannel(b), {QueuedEvent::Button, b, TouchAction::Move, false, {}});
        for (int k = 0; k < kKeys; ++k)
          if (s.keys[k].held && !ApplyButton(s.keys[k], false, isBlocked(KeyChannel(k))))
            defer(KeyChannel(k), {QueuedEvent::Key, k, TouchAction::Move, false, {}});
        break;
      }
    }
  }
  // Deferred events become the head of the next queue, ahead of anything queued from now on. The
  // replayed ones end up in the other buffer, which is cleared on the next call with its capacity
  // kept.
  std::swap(s.queue, later);

  // Touches without a phase from an event are judged by net movement: a finger that moves away and
  // back within one frame is Stationary.
  for (auto& t : s.touches)
    if (!t.changed) t.phase = t.position != t.previous ? TouchPhase::Moved : TouchPhase::Stationary;
}

void Input::Reset() {
  // The touch-support flag comes from SetTouchSupported, not from events, so it outlives the wipe.
  bool supported = S().touchSupported;
  S() = State{};
  S().touchSupported = supported;
}

}  // namespace engine
