#pragma once
// The audio platform: owns the OpenAL device and context, feeds every source its gain, pitch and
// listener-relative position each frame, and moves the listener with the active AudioListener.
//
// Outputs: the default device (a missing one means silent play: sources keep their timing but
// nothing is mixed), a loopback device that mixes exactly the frame's time each frame (headless
// runs and tests: deterministic, can be captured), or none.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/scene/World.h"

namespace engine {

class AudioSystem : public WorldSystem {
 public:
  enum class Output { Device, Loopback, None };
  struct Options {
    Output output = Output::Device;
    int sampleRate = 44100;
    /// Loopback: keep the mixed samples (stereo, interleaved) for capturedSamples().
    bool capture = false;
  };
  /// Options used by systems created from now on.
  static void SetDefaultOptions(const Options& options);
  static const Options& DefaultOptions();

  explicit AudioSystem(World& world);
  ~AudioSystem() override;

  /// Whether sound is really mixed (a device or loopback is open).
  bool hasOutput() const;
  int sampleRate() const;
  /// Loopback only: mixes `frames` stereo frames now (appended to the capture when capturing).
  std::vector<float> RenderFrames(int frames);
  const std::vector<float>& capturedSamples() const;
  void ClearCapture();

  void LateUpdate() override;
  void FrameEnd() override;

 private:
  friend class AudioSource;
  friend class AudioListener;
  struct Impl;

  void Register(AudioSource* source);
  void Unregister(AudioSource* source);
  void AddListener(AudioListener* listener);
  void RemoveListener(AudioListener* listener);
  using Voice = AudioSource::Voice;
  void StartVoice(AudioSource& owner, Voice& voice, bool loop);
  void StopVoice(Voice& voice);
  void ReleaseVoice(Voice& voice);
  void PauseVoice(Voice& voice, bool pause);
  float VoiceTime(const Voice& voice) const;
  bool VoiceSounding(const Voice& voice) const;
  void SetVoiceTime(Voice& voice, float seconds);
  void SetVoiceLoop(Voice& voice, bool loop);
  void UpdateSource(AudioSource& source, float dt, bool listenerPaused);
  void UpdateVoice(AudioSource& source, Voice& voice, bool loop, float dt, bool listenerPaused);

  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
