/*
 * Feeds due script entries into Input, applies the queue with Input::NewFrame and then, while
 * recording, compares the finger with the previous frame. This order lets the recorder see the
 * state the frame will use, including a scripted finger played in the same run.
 */
#include "engine/input/InputSystem.h"

#include "engine/input/Input.h"
#include "engine/input/Screen.h"
#include "engine/scene/Time.h"

namespace engine {

InputSystem::InputSystem(World&) {}

InputSystem::~InputSystem() {
  // Writes a recording nobody finished; a failure here shows only in the log.
  if (recording_) FinishRecording();
}

Vector2 InputSystem::ReferenceToScreen(Vector2 r) {
  return {r.x * static_cast<float>(Screen::width()) / InputScript::kReferenceWidth,
          r.y * static_cast<float>(Screen::height()) / InputScript::kReferenceHeight};
}

Vector2 InputSystem::ScreenToReference(Vector2 s) {
  return {s.x * InputScript::kReferenceWidth / static_cast<float>(Screen::width()),
          s.y * InputScript::kReferenceHeight / static_cast<float>(Screen::height())};
}

void InputSystem::Play(std::vector<InputScriptEntry> script) {
  script_ = std::move(script);
  next_ = 0;
}

void InputSystem::StartRecording(std::string path) {
  recordPath_ = std::move(path);
  recording_ = true;
  recorded_.clear();
  fingerWasDown_ = false;
}

bool InputSystem::FinishRecording() {
  if (!recording_) return false;
  // Cleared before saving, so neither a second call nor the destructor writes the file again.
  recording_ = false;
  // With an empty path the entries stay in memory only, which counts as success.
  return recordPath_.empty() || InputScript::Save(recordPath_, recorded_);
}

void InputSystem::FrameStart() {
  const int frame = Time::frameCount();
  // Overdue entries count as due: a script started at frame 10 with entries for 3 and 10 queues
  // both at once.
  while (next_ < script_.size() && script_[next_].frame <= frame) {
    const InputScriptEntry& e = script_[next_++];
    // The move goes first, so the pointer is in place when the press is applied.
    Input::QueueMouseMove(ReferenceToScreen({e.x, e.y}));
    if (e.action != InputScriptEntry::Action::Move) Input::QueueMouseButton(0, e.action == InputScriptEntry::Action::Down);
  }
  Input::NewFrame(Time::unscaledDeltaTime());
  if (!recording_) return;

  bool touching = Input::touchCount() > 0 && Input::GetTouch(0).phase != TouchPhase::Ended &&
                  Input::GetTouch(0).phase != TouchPhase::Canceled;
  bool down = touching || Input::GetMouseButton(0) || Input::GetKey(KeyCode::Space);
  // A touch that has just ended still gives its position, so the release is recorded where the
  // finger lifted.
  Vector2 at = Input::touchCount() > 0 ? Input::GetTouch(0).position : Vector2(Input::mousePosition());
  Vector2 ref = ScreenToReference(at);
  if (down != fingerWasDown_) {
    recorded_.push_back({frame, down ? InputScriptEntry::Action::Down : InputScriptEntry::Action::Up, ref.x, ref.y});
  } else if (down && at != lastFinger_) {
    recorded_.push_back({frame, InputScriptEntry::Action::Move, ref.x, ref.y});
  }
  fingerWasDown_ = down;
  lastFinger_ = at;
}

}  // namespace engine
