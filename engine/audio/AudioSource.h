#pragma once
// Sound sources and the listener. A source plays its clip (looped or once) and any number of
// one-shots on top; with a spatial blend above 0 it is heard from its position relative to the
// active listener, attenuated by its roll-off over distance and pitched by the doppler effect.

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/AnimationCurve.h"
#include "engine/scene/Script.h"

namespace engine {

class AudioSystem;

/// How a 3D source fades with distance. Custom reads `customRolloffCurve` over distance / maxDistance.
enum class AudioRolloffMode { Logarithmic = 0, Linear = 1, Custom = 2 };

template <>
struct EnumNames<AudioRolloffMode> {
  static constexpr EnumName<AudioRolloffMode> values[] = {
      {"Logarithmic", AudioRolloffMode::Logarithmic},
      {"Linear", AudioRolloffMode::Linear},
      {"Custom", AudioRolloffMode::Custom},
  };
};

class AudioSource : public Script<AudioSource> {
 public:
  AudioSource() = default;
  AudioSource(const AudioSource& other);
  ~AudioSource() override;

  void Reflect(FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  const std::shared_ptr<AudioClip>& clip() const { return clip_; }
  /// A new clip stops the current one.
  void setClip(std::shared_ptr<AudioClip> c);

  float volume() const { return volume_; }
  void setVolume(float v);
  float pitch() const { return pitch_; }
  void setPitch(float p) { pitch_ = p; }
  bool loop() const { return loop_; }
  void setLoop(bool l);
  bool playOnAwake() const { return playOnAwake_; }
  void setPlayOnAwake(bool p) { playOnAwake_ = p; }
  bool ignoreListenerPause() const { return ignoreListenerPause_; }
  void setIgnoreListenerPause(bool v) { ignoreListenerPause_ = v; }
  /// 0 plays flat (no position, no distance), 1 fully positional.
  float spatialBlend() const { return spatialBlend_; }
  void setSpatialBlend(float v);
  float dopplerLevel() const { return dopplerLevel_; }
  void setDopplerLevel(float v);
  /// Degrees: 0 is a point, 360 surrounds the listener.
  float spread() const { return spread_; }
  void setSpread(float v);
  float minDistance() const { return minDistance_; }
  void setMinDistance(float v);
  float maxDistance() const { return maxDistance_; }
  void setMaxDistance(float v);
  AudioRolloffMode rolloffMode() const { return rolloffMode_; }
  void setRolloffMode(AudioRolloffMode m) { rolloffMode_ = m; }
  const AnimationCurve& customRolloffCurve() const { return customCurve_; }
  void setCustomRolloffCurve(AnimationCurve c) { customCurve_ = std::move(c); }

  /// Playback position of the clip in seconds.
  float time() const;
  void setTime(float seconds);
  /// The clip or a one-shot is sounding (paused sources are not playing).
  bool isPlaying() const;

  /// Starts the clip from its beginning.
  void Play();
  /// Play() heard at volume × volumeScale (up to 4), keeping time() and isPlaying() like Play().
  void PlayScaled(float volumeScale);
  void Stop();
  void Pause();
  void UnPause();
  /// Plays a clip once over whatever is sounding, scaled by volumeScale.
  void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);

  /// The distance gain of this source at a distance, before its volume.
  float Attenuation(float distance) const;

 private:
  friend class AudioSystem;
  struct Voice {
    unsigned source = 0;  // OpenAL source, 0 when playing silently
    std::shared_ptr<AudioClip> clip;
    float scale = 1.0f;
    bool playing = false;
    bool paused = false;
    bool listenerPaused = false;
    double position = 0.0;  // seconds, when playing silently
  };
  AudioSystem* System(bool create) const;

  std::shared_ptr<AudioClip> clip_;
  std::string clipPath_;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool loop_ = false;
  bool playOnAwake_ = true;
  bool ignoreListenerPause_ = false;
  float spatialBlend_ = 0.0f;
  float dopplerLevel_ = 1.0f;
  float spread_ = 0.0f;
  float minDistance_ = 1.0f;
  float maxDistance_ = 500.0f;
  AudioRolloffMode rolloffMode_ = AudioRolloffMode::Logarithmic;
  AnimationCurve customCurve_;

  Voice main_;
  std::vector<Voice> oneShots_;
  Vector3 lastPosition_{0.0f};
  Vector3 velocity_{0.0f};
  bool hasLastPosition_ = false;
  bool registered_ = false;
  AudioSystem* system_ = nullptr;
};

/// Where sound is heard from: the first enabled listener of the world.
class AudioListener : public Script<AudioListener> {
 public:
  void OnEnable() override;
  void OnDisable() override;

  /// Pauses every source that does not ignore the listener pause.
  static bool pause();
  static void setPause(bool p);
  static float volume();
  static void setVolume(float v);
};

}  // namespace engine
