/*
 * Mixes the world's sources through OpenAL, or keeps their timing by a clock of its own when no
 * context is open. Starting a voice uploads its clip once, takes an OpenAL source from the idle
 * list or makes one, and sets gain, position and pitch before the first sample sounds. LateUpdate
 * then refreshes the listener, updates each registered source against it and frees the buffers of
 * dead clips. With a loopback device, FrameEnd mixes as many samples as the frame lasted. A voice
 * whose source id is 0 plays silently, and this can happen to a single voice even when a device is
 * open.
 */
#include "engine/audio/AudioSystem.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Time.h"
#include "engine/scene/Transform.h"

namespace engine {
namespace {

AudioSystem::Options& Defaults() {
  static AudioSystem::Options options;
  return options;
}

// World units per second, so one unit counts as a metre for the doppler effect.
constexpr float kSpeedOfSound = 343.0f;
// OpenAL caps a source's gain at 1 by default; this raises the cap so that PlayScaled can reach
// its factor of 4.
constexpr float kMaxSourceGain = 4.0f;

}  // namespace

struct AudioSystem::Impl {
  Options options;
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  // Set only when a loopback device was opened; FrameEnd and RenderFrames do nothing without it.
  LPALCRENDERSAMPLESSOFT render = nullptr;
  bool hasRadius = false;
  int sampleRate = 0;

  // Not owned: sources and listeners add and remove themselves. The first listener in the list is
  // the one heard from.
  std::vector<AudioSource*> sources;
  std::vector<AudioListener*> listeners;
  struct Buffer {
    // Weak, so that the table does not keep a clip alive; CollectBuffers frees the buffer once the
    // clip is gone.
    std::weak_ptr<AudioClip> clip;
    ALuint id = 0;
  };
  // Keyed by clip serial rather than address, because an address can be reused by a later clip.
  std::unordered_map<uint64_t, Buffer> buffers;
  // Stopped sources with no buffer attached, ready for the next voice.
  std::vector<ALuint> idleSources;
  std::vector<float> captured;
  std::vector<float> mixScratch;  // the frame's mix, kept so steady play does not allocate
  // The part of a sample frame left over from the last mix, carried on so that rounding does not
  // add up to drift.
  double pendingFrames = 0.0;

  // Mixes `frames` stereo frames into `out` (resized to fit) and keeps them if capturing.
  void Mix(int frames, std::vector<float>& out) {
    Use();
    out.resize(static_cast<size_t>(frames) * 2);
    render(device, out.data(), frames);
    if (options.capture) captured.insert(captured.end(), out.begin(), out.end());
  }

  Vector3 listenerPosition{0.0f};
  Quaternion listenerRotation = Quat::identity;
  Vector3 listenerVelocity{0.0f};
  bool hasListenerPosition = false;

  // The current context is shared by the whole process, so another system may have made its own
  // current since the last call. Call this before any al function.
  void Use() const {
    if (context && alcGetCurrentContext() != context) alcMakeContextCurrent(context);
  }

  ALuint BufferFor(const std::shared_ptr<AudioClip>& clip) {
    if (auto it = buffers.find(clip->serial()); it != buffers.end()) return it->second.id;
    // Clears any earlier error, so that the check below speaks only for this upload.
    alGetError();
    ALuint id = 0;
    alGenBuffers(1, &id);
    const auto& data = clip->data();
    alBufferData(id, clip->channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, data.data(),
                 static_cast<ALsizei>(data.size() * sizeof(int16_t)), clip->frequency());
    if (alGetError() != AL_NO_ERROR) {
      Log::Error("audio: cannot upload clip " + clip->name());
      if (id) alDeleteBuffers(1, &id);
      // A failed upload is not stored, so the next start of the clip tries again.
      return 0;
    }
    buffers.emplace(clip->serial(), Buffer{clip, id});
    return id;
  }

  ALuint AcquireSource() {
    if (!idleSources.empty()) {
      ALuint id = idleSources.back();
      idleSources.pop_back();
      return id;
    }
    alGetError();
    ALuint id = 0;
    alGenSources(1, &id);
    if (alGetError() != AL_NO_ERROR) return 0;  // out of voices: this one plays silently
    // Positions are given relative to the listener, so the OpenAL listener itself stays at the
    // origin.
    alSourcei(id, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(id, AL_ROLLOFF_FACTOR, 0.0f);
    alSourcef(id, AL_MAX_GAIN, kMaxSourceGain);
    return id;
  }

  void ReleaseSource(ALuint id) {
    alSourceStop(id);
    // The buffer has to be detached, since OpenAL refuses to delete one that a source still uses.
    alSourcei(id, AL_BUFFER, 0);
    idleSources.push_back(id);
  }

  // Voices hold their clips by shared pointer, so the clip of a voice that is still playing has
  // not expired.
  void CollectBuffers() {
    for (auto it = buffers.begin(); it != buffers.end();) {
      if (it->second.clip.expired()) {
        alDeleteBuffers(1, &it->second.id);
        it = buffers.erase(it);
      } else {
        ++it;
      }
    }
  }

  void RefreshListener(float dt) {
    Vector3 position{0.0f};
    Quaternion rotation = Quat::identity;
    // Without a listener, sound is heard from the world origin, unrotated.
    if (!listeners.empty()) {
      Transform* t = listeners.front()->transform();
      position = t->position();
      rotation = t->rotation();
    }
    // The first refresh and a zero dt give no velocity; otherwise the step from the default
    // position would be heard as a doppler jump. Moving 2 units in 0.1 s gives 20 units per
    // second.
    listenerVelocity = (hasListenerPosition && dt > 0.0f) ? (position - listenerPosition) / dt : Vector3{0.0f};
    listenerPosition = position;
    listenerRotation = rotation;
    hasListenerPosition = true;
  }
};

void AudioSystem::SetDefaultOptions(const Options& options) { Defaults() = options; }
const AudioSystem::Options& AudioSystem::DefaultOptions() { return Defaults(); }

namespace {

// The sound libraries print a screenful to stderr when there is no sound card; the game says it
// once itself, so their chatter is kept out while the device opens.
ALCdevice* OpenDeviceQuietly() {
  std::fflush(stderr);
  const int saved = dup(STDERR_FILENO);
  const int sink = open("/dev/null", O_WRONLY | O_CLOEXEC);
  // Redirects only if the old stderr was saved, as it could not be restored otherwise.
  const bool muted = saved >= 0 && sink >= 0 && dup2(sink, STDERR_FILENO) >= 0;
  ALCdevice* device = alcOpenDevice(nullptr);
  if (muted) {
    // Flushed while the sink is still in place, so that buffered chatter does not appear after the
    // restore.
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
  }
  if (sink >= 0) close(sink);
  if (saved >= 0) close(saved);
  return device;
}

}  // namespace

AudioSystem::AudioSystem(World&) : impl_(std::make_unique<Impl>()) {
  Impl& m = *impl_;
  m.options = Defaults();
  std::vector<ALCint> attrs;
  if (m.options.output == Output::Device) {
    m.device = OpenDeviceQuietly();
    if (!m.device) Log::Warning("audio: no sound device could be opened; playing silently");
  } else if (m.options.output == Output::Loopback) {
    // The loopback functions are an extension, so they are looked up at run time and may be
    // absent.
    auto open = alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")
                    ? reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"))
                    : nullptr;
    m.device = open ? open(nullptr) : nullptr;
    if (m.device) {
      m.render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(m.device, "alcRenderSamplesSOFT"));
      // Stereo floats are what Mix sizes its buffer for. The list ends with 0.
      attrs = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
               ALC_FREQUENCY,            m.options.sampleRate, ALC_HRTF_SOFT, ALC_FALSE, 0};
    } else {
      Log::Info("audio: no loopback device; playing silently");
    }
  }
  if (m.device) {
    m.context = alcCreateContext(m.device, attrs.empty() ? nullptr : attrs.data());
    if (!m.context || !alcMakeContextCurrent(m.context)) {
      Log::Info("audio: cannot create a sound context; playing silently");
      if (m.context) alcDestroyContext(m.context);
      alcCloseDevice(m.device);
      // Clearing both pointers sends every later call down the silent path.
      m.context = nullptr;
      m.device = nullptr;
    }
  }
  if (m.context) {
    ALCint rate = 0;
    alcGetIntegerv(m.device, ALC_FREQUENCY, 1, &rate);
    // The device may run at another rate than requested, and FrameEnd needs the real one to turn
    // time into sample frames.
    m.sampleRate = rate > 0 ? rate : m.options.sampleRate;
    // Distance, doppler and listener orientation are applied per source by this system.
    alDistanceModel(AL_NONE);
    alDopplerFactor(0.0f);
    m.hasRadius = alIsExtensionPresent("AL_EXT_SOURCE_RADIUS");
  }
}

AudioSystem::~AudioSystem() {
  Impl& m = *impl_;
  // Sources may outlive the system, so their OpenAL ids and registration are cleared before those
  // go away.
  for (AudioSource* s : m.sources) {
    s->main_.source = 0;
    for (auto& v : s->oneShots_) v.source = 0;
    s->registered_ = false;
  }
  if (!m.context) return;
  m.Use();
  for (ALuint id : m.idleSources) alDeleteSources(1, &id);
  for (auto& [serial, buffer] : m.buffers) alDeleteBuffers(1, &buffer.id);
  // The context is released as current before it is destroyed, and the device is closed last
  // because the context belongs to it.
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(m.context);
  alcCloseDevice(m.device);
}

bool AudioSystem::hasOutput() const { return impl_->context != nullptr; }
int AudioSystem::sampleRate() const { return impl_->sampleRate; }
const std::vector<float>& AudioSystem::capturedSamples() const { return impl_->captured; }
void AudioSystem::ClearCapture() { impl_->captured.clear(); }

// Leaves pendingFrames alone, so these frames come on top of those FrameEnd mixes. Empty without a
// loopback device or for a count of 0 or less.
std::vector<float> AudioSystem::RenderFrames(int frames) {
  Impl& m = *impl_;
  std::vector<float> out;
  if (!m.render || frames <= 0) return out;
  m.Mix(frames, out);
  return out;
}

void AudioSystem::Register(AudioSource* source) {
  if (std::find(impl_->sources.begin(), impl_->sources.end(), source) == impl_->sources.end())
    impl_->sources.push_back(source);
}

void AudioSystem::Unregister(AudioSource* source) {
  auto& v = impl_->sources;
  v.erase(std::remove(v.begin(), v.end(), source), v.end());
}

// Kept in the order of enabling: when the first listener is disabled the next takes over, and one
// enabled again goes to the back.
void AudioSystem::AddListener(AudioListener* listener) {
  auto& v = impl_->listeners;
  if (std::find(v.begin(), v.end(), listener) == v.end()) v.push_back(listener);
}

void AudioSystem::RemoveListener(AudioListener* listener) {
  auto& v = impl_->listeners;
  v.erase(std::remove(v.begin(), v.end(), listener), v.end());
}

void AudioSystem::StartVoice(AudioSource& owner, Voice& voice, bool loop) {
  Impl& m = *impl_;
  // Set before anything can fail, so a voice left without a buffer or source still runs on the
  // silent clock. An empty clip does not start at all.
  voice.playing = voice.clip && voice.clip->samples() > 0;
  voice.paused = false;
  voice.listenerPaused = false;
  voice.position = 0.0;
  if (!voice.playing || !m.context) return;
  m.Use();
  ALuint buffer = m.BufferFor(voice.clip);
  if (!buffer) return;
  if (!voice.source) voice.source = m.AcquireSource();
  if (!voice.source) return;
  // Rewound, a restarted source reads as starting rather than finished.
  alSourceRewind(voice.source);
  alSourcei(voice.source, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcei(voice.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  // A sound may start before the first LateUpdate, when no listener position is known yet.
  if (!m.hasListenerPosition) m.RefreshListener(0.0f);
  UpdateVoice(owner, voice, loop, 0.0f, false);
  alSourcePlay(voice.source);
}

// Keeps the OpenAL source attached to the voice, so that a restart need not acquire one.
void AudioSystem::StopVoice(Voice& voice) {
  voice.playing = false;
  voice.paused = false;
  voice.listenerPaused = false;
  voice.position = 0.0;
  if (voice.source && impl_->context) {
    impl_->Use();
    alSourceStop(voice.source);
    alSourceRewind(voice.source);
  }
}

void AudioSystem::ReleaseVoice(Voice& voice) {
  StopVoice(voice);
  if (voice.source && impl_->context) {
    impl_->Use();
    impl_->ReleaseSource(voice.source);
  }
  // Makes a second release harmless; otherwise the same id could enter the idle list twice and be
  // given to two voices.
  voice.source = 0;
}

void AudioSystem::PauseVoice(Voice& voice, bool pause) {
  if (!voice.playing) return;
  // This pause and the listener's are tracked apart. Unpausing a voice that the listener pause has
  // stopped only clears this flag, and UpdateVoice restarts it when that pause lifts.
  voice.paused = pause;
  if (!voice.source || !impl_->context) return;
  impl_->Use();
  if (pause) {
    alSourcePause(voice.source);
  } else if (!voice.listenerPaused) {
    alSourcePlay(voice.source);
  }
}

float AudioSystem::VoiceTime(const Voice& voice) const {
  if (!voice.playing) return 0.0f;
  if (voice.source && impl_->context) {
    impl_->Use();
    ALfloat seconds = 0.0f;
    alGetSourcef(voice.source, AL_SEC_OFFSET, &seconds);
    return seconds;
  }
  return static_cast<float>(voice.position);
}

bool AudioSystem::VoiceSounding(const Voice& voice) const {
  if (!voice.source || !impl_->context) return true;  // silent play ends by its own clock
  impl_->Use();
  ALint state = AL_STOPPED;
  alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
  // A voice held by the listener pause still counts as sounding, so game logic waiting for its end
  // does not move on early.
  return state == AL_PLAYING || state == AL_INITIAL || (state == AL_PAUSED && voice.listenerPaused);
}

void AudioSystem::SetVoiceTime(Voice& voice, float seconds) {
  float length = voice.clip ? voice.clip->length() : 0.0f;
  // Limited to the clip: asking for 10 s in a 3 s clip gives 3, and without a clip the result is
  // 0.
  seconds = std::clamp(seconds, 0.0f, length);
  voice.position = seconds;
  if (voice.source && impl_->context) {
    impl_->Use();
    alSourcef(voice.source, AL_SEC_OFFSET, seconds);
  }
}

// A silent voice needs nothing here, because UpdateVoice is passed the loop flag each frame.
void AudioSystem::SetVoiceLoop(Voice& voice, bool loop) {
  if (voice.source && impl_->context) {
    impl_->Use();
    alSourcei(voice.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  }
}

void AudioSystem::UpdateVoice(AudioSource& source, Voice& voice, bool loop, float dt, bool listenerPaused) {
  Impl& m = *impl_;
  if (!voice.playing) return;
  const bool hold = listenerPaused && !source.ignoreListenerPause_;
  if (!voice.source || !m.context) {
    // Silent play keeps the clip's timing so that game logic sees the same states.
    if (voice.paused || hold) return;
    // Follows the pitch: 0.02 s at pitch 1.5 advances 0.03 s. A negative pitch stands still.
    voice.position += dt * std::max(source.pitch_, 0.0f);
    const double length = voice.clip ? voice.clip->length() : 0.0;
    if (voice.position >= length) {
      if (loop && length > 0.0) {
        // Keeps the overshoot, so loops stay in time: 2.03 in a 2 s clip becomes 0.03.
        voice.position = std::fmod(voice.position, length);
      } else {
        voice.playing = false;
        voice.position = 0.0;
      }
    }
    return;
  }
  ALint state = AL_STOPPED;
  alGetSourcei(voice.source, AL_SOURCE_STATE, &state);
  // The clip has run out. Clearing the flag lets UpdateSource drop a finished one-shot.
  if (state == AL_STOPPED) {
    voice.playing = false;
    return;
  }
  // Only a sounding voice is marked, so one that was paused by its source is not started when the
  // listener pause ends.
  if (hold && state == AL_PLAYING) {
    alSourcePause(voice.source);
    voice.listenerPaused = true;
  } else if (!hold && voice.listenerPaused) {
    voice.listenerPaused = false;
    if (!voice.paused) alSourcePlay(voice.source);
  }

  Transform* t = source.transform();
  const Vector3 offset = t->position() - m.listenerPosition;
  // Turned into the listener's own axes, which leaves the distance unchanged.
  const Vector3 local = Quat::Inverse(m.listenerRotation) * offset;
  const float distance = glm::length(local);
  const float blend = Mathf::Clamp01(source.spatialBlend_);
  // The blend fades the distance gain in: volume 0.5, scale 1, attenuation 0.25 and blend 0.5 give
  // 0.5 × 0.625 = 0.3125.
  const float gain = source.volume_ * voice.scale * Mathf::LerpUnclamped(1.0f, source.Attenuation(distance), blend);
  alSourcef(voice.source, AL_GAIN, std::clamp(gain, 0.0f, kMaxSourceGain));
  // OpenAL is right-handed with -z ahead; the game looks along +z.
  if (blend > 0.0f && distance > 1e-4f) {
    alSource3f(voice.source, AL_POSITION, local.x, local.y, -local.z);
  } else {
    // A flat source, or one right at the listener, has no direction and is placed on the listener.
    alSource3f(voice.source, AL_POSITION, 0.0f, 0.0f, 0.0f);
  }
  // The radius grows with distance so that the angle stays the same: a spread of 90 at 8 units
  // gives 2, and 360 gives the full distance, which reaches the listener.
  if (m.hasRadius)
    alSourcef(voice.source, AL_SOURCE_RADIUS, blend > 0.0f ? distance * Mathf::Clamp01(source.spread_ / 360.0f) : 0.0f);

  float doppler = 1.0f;
  const float level = source.dopplerLevel_ * blend;
  if (level > 0.0f && distance > 1e-4f) {
    const Vector3 dir = offset / glm::length(offset);
    const float listenerToward = glm::dot(m.listenerVelocity, dir) * level;
    // The direction runs from listener to source, so the source's approach is the negative of its
    // projection.
    const float sourceToward = -glm::dot(source.velocity_, dir) * level;
    const float c = kSpeedOfSound;
    // Both speeds are limited to 0.9 of the speed of sound, so the divisor stays at least a tenth
    // of it. A source closing in at 34.3 on a still listener gives 343 / 308.7, about 1.11.
    doppler = (c + std::clamp(listenerToward, -0.9f * c, 0.9f * c)) / (c - std::clamp(sourceToward, -0.9f * c, 0.9f * c));
  }
  // The lower bound turns a zero or negative pitch into very slow play.
  alSourcef(voice.source, AL_PITCH, std::clamp(source.pitch_ * doppler, 0.01f, 10.0f));
}

void AudioSystem::UpdateSource(AudioSource& source, float dt, bool listenerPaused) {
  const Vector3 position = source.transform()->position();
  // Worked out before the voices are updated, because their doppler reads it. The first update
  // gives no velocity.
  source.velocity_ = (source.hasLastPosition_ && dt > 0.0f) ? (position - source.lastPosition_) / dt : Vector3{0.0f};
  source.lastPosition_ = position;
  source.hasLastPosition_ = true;
  UpdateVoice(source, source.main_, source.loop_, dt, listenerPaused);
  for (auto& v : source.oneShots_) UpdateVoice(source, v, false, dt, listenerPaused);
  auto& shots = source.oneShots_;
  // Runs after the update, so a one-shot that ended this frame returns its OpenAL source at once.
  for (auto it = shots.begin(); it != shots.end();) {
    if (!it->playing) {
      ReleaseVoice(*it);
      it = shots.erase(it);
    } else {
      ++it;
    }
  }
}

void AudioSystem::LateUpdate() {
  Impl& m = *impl_;
  m.Use();
  // Unscaled time, so slow motion or a stopped game clock does not slow the silent clock or
  // distort velocities.
  const float dt = Time::unscaledDeltaTime();
  // Has to precede the sources, which are placed relative to this frame's listener.
  m.RefreshListener(dt);
  if (m.context) alListenerf(AL_GAIN, AudioListener::volume());
  const bool paused = AudioListener::pause();
  for (size_t i = 0; i < m.sources.size(); ++i) UpdateSource(*m.sources[i], dt, paused);
  if (m.context) m.CollectBuffers();
}

void AudioSystem::FrameEnd() {
  Impl& m = *impl_;
  if (!m.render) return;
  // At 44100 Hz a 0.016 s frame is 705.6 sample frames: 705 are mixed and 0.6 is kept, so the next
  // such frame mixes 706.
  m.pendingFrames += static_cast<double>(Time::unscaledDeltaTime()) * m.sampleRate;
  const int frames = static_cast<int>(m.pendingFrames);
  m.pendingFrames -= frames;
  if (frames > 0) m.Mix(frames, m.mixScratch);
}

}  // namespace engine
