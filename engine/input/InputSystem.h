#pragma once
// Applies the frame's input at the start of every frame; plays a scripted finger and records
// the finger of a run in the script format, so a recording replays the run.
//
// The scripted finger drives the primary mouse button, the stand-in for the finger on a machine
// without a touch screen. The recorder sees the finger as touch 0, the primary mouse button or
// the space bar, whichever is down.

#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/input/InputScript.h"
#include "engine/scene/World.h"

namespace engine {

class InputSystem : public WorldSystem {
 public:
  explicit InputSystem(World& world);
  ~InputSystem() override;

  void FrameStart() override;

  void Play(std::vector<InputScriptEntry> script);
  bool playing() const { return next_ < script_.size(); }

  /// Records from the next frame on; the file is written by FinishRecording or at destruction.
  void StartRecording(std::string path);
  bool FinishRecording();
  bool recording() const { return recording_; }
  const std::vector<InputScriptEntry>& recorded() const { return recorded_; }

  /// Reference pixels to screen pixels of the current screen size, and back.
  static Vector2 ReferenceToScreen(Vector2 reference);
  static Vector2 ScreenToReference(Vector2 screen);

 private:
  std::vector<InputScriptEntry> script_;
  size_t next_ = 0;
  bool recording_ = false;
  std::string recordPath_;
  std::vector<InputScriptEntry> recorded_;
  bool fingerWasDown_ = false;
  Vector2 lastFinger_{0.0f};
};

}  // namespace engine
