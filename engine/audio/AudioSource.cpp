/*
 * Plays clips for a game object by turning play, stop and pause requests into voices that an
 * AudioSystem drives. Awake finds the system through the object's world and registers the source.
 * Until then the playback calls return without effect, so Awake has to come before OnEnable's
 * Play. The main voice is kept and reused from one Play to the next, while each one-shot gets a
 * voice of its own, dropped when it ends or the source stops. The listener's pause flag and volume
 * are globals shared by all worlds, and the system reads them each frame.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

CROSSWAY_REGISTER_COMPONENT(engine::AudioSource);
CROSSWAY_REGISTER_COMPONENT(engine::AudioListener);

namespace engine {
namespace {
bool g_listenerPause = false;
float g_listenerVolume = 1.0f;
}  // namespace

// Copies the settings only. Voices, registration and the system pointer keep their defaults, so a
// copy starts silent and registers itself in its own Awake.
AudioSource::AudioSource(const AudioSource& other)
    : Script<AudioSource>(other),
      clip_(other.clip_),
      clipPath_(other.clipPath_),
      volume_(other.volume_),
      pitch_(other.pitch_),
      loop_(other.loop_),
      playOnAwake_(other.playOnAwake_),
      ignoreListenerPause_(other.ignoreListenerPause_),
      spatialBlend_(other.spatialBlend_),
      dopplerLevel_(other.dopplerLevel_),
      spread_(other.spread_),
      minDistance_(other.minDistance_),
      maxDistance_(other.maxDistance_),
      rolloffMode_(other.rolloffMode_),
      customCurve_(other.customCurve_) {}

// The system's destructor clears registered_ on the sources it still lists, so a source that
// outlives its system does not call through system_ here.
AudioSource::~AudioSource() {
  if (registered_ && system_) system_->Unregister(this);
}

void AudioSource::Reflect(FieldVisitor& v) {
  v.Field("clip", clipPath_);
  v.Field("volume", volume_);
  v.Field("pitch", pitch_);
  v.Field("loop", loop_);
  v.Field("playOnAwake", playOnAwake_);
  v.Field("ignoreListenerPause", ignoreListenerPause_);
  v.Field("spatialBlend", spatialBlend_);
  v.Field("dopplerLevel", dopplerLevel_);
  v.Field("spread", spread_);
  v.Field("minDistance", minDistance_);
  v.Field("maxDistance", maxDistance_);
  v.Field("rolloffMode", rolloffMode_);
  v.Field("customRolloffCurve", customCurve_);
}

// With create false this only looks the system up, so a query does not open a sound device as a
// side effect.
AudioSystem* AudioSource::System(bool create) const {
  if (system_) return system_;
  World* w = gameObject() ? gameObject()->world() : nullptr;
  if (!w) return nullptr;
  return create ? &w->system<AudioSystem>() : w->findSystem<AudioSystem>();
}

void AudioSource::Awake() {
  // A clip set before Awake wins over the reflected path.
  if (!clip_ && !clipPath_.empty()) clip_ = AudioClip::Load(clipPath_);
  main_.clip = clip_;
  if (AudioSystem* s = System(true)) {
    system_ = s;
    s->Register(this);
    registered_ = true;
  }
}

void AudioSource::OnEnable() {
  if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() {
  // The voices must be released before they are dropped, because that is what hands their OpenAL
  // sources back for reuse.
  if (!system_) return;
  system_->ReleaseVoice(main_);
  for (auto& v : oneShots_) system_->ReleaseVoice(v);
  oneShots_.clear();
  if (registered_) system_->Unregister(this);
  registered_ = false;
}

void AudioSource::setClip(std::shared_ptr<AudioClip> c) {
  if (c == clip_) return;
  if (system_) system_->ReleaseVoice(main_);
  clip_ = std::move(c);
  main_.clip = clip_;
}

void AudioSource::setVolume(float v) { volume_ = std::clamp(v, 0.0f, 1.0f); }
void AudioSource::setSpatialBlend(float v) { spatialBlend_ = std::clamp(v, 0.0f, 1.0f); }
void AudioSource::setDopplerLevel(float v) { dopplerLevel_ = std::clamp(v, 0.0f, 5.0f); }
void AudioSource::setSpread(float v) { spread_ = std::clamp(v, 0.0f, 360.0f); }
void AudioSource::setMinDistance(float v) { minDistance_ = std::max(v, 0.0f); }
// Keeps the maximum at least 0.01 beyond the current minimum; raising the minimum later does not
// move it, which Attenuation allows for.
void AudioSource::setMaxDistance(float v) { maxDistance_ = std::max(v, minDistance_ + 0.01f); }

void AudioSource::setLoop(bool l) {
  loop_ = l;
  if (system_) system_->SetVoiceLoop(main_, l);
}

float AudioSource::time() const {
  return system_ ? system_->VoiceTime(main_) : 0.0f;
}

void AudioSource::setTime(float seconds) {
  if (system_) system_->SetVoiceTime(main_, seconds);
}

bool AudioSource::isPlaying() const {
  if (!system_) return false;
  auto sounding = [this](const Voice& v) {
    // The flags change at once but a natural end is only noted in the next update, so the system
    // is asked as well.
    if (!v.playing || v.paused) return false;
    return system_->VoiceSounding(v);
  };
  if (sounding(main_)) return true;
  return std::any_of(oneShots_.begin(), oneShots_.end(), sounding);
}

void AudioSource::Play() { PlayScaled(1.0f); }

void AudioSource::PlayScaled(float volumeScale) {
  if (!system_ || !clip_) return;
  main_.clip = clip_;
  main_.scale = std::clamp(volumeScale, 0.0f, 4.0f);
  system_->StartVoice(*this, main_, loop_);
}

void AudioSource::Stop() {
  if (!system_) return;
  // The main voice keeps its OpenAL source for the next Play; one-shots give theirs back.
  system_->StopVoice(main_);
  for (auto& v : oneShots_) system_->ReleaseVoice(v);
  oneShots_.clear();
}

void AudioSource::Pause() {
  if (!system_) return;
  system_->PauseVoice(main_, true);
  for (auto& v : oneShots_) system_->PauseVoice(v, true);
}

void AudioSource::UnPause() {
  if (!system_) return;
  system_->PauseVoice(main_, false);
  for (auto& v : oneShots_) system_->PauseVoice(v, false);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> c, float volumeScale) {
  if (!system_ || !c) return;
  Voice v;
  v.clip = std::move(c);
  v.scale = std::max(volumeScale, 0.0f);
  // Stored first and started in place, since StartVoice writes the OpenAL source into the voice it
  // is given.
  oneShots_.push_back(std::move(v));
  system_->StartVoice(*this, oneShots_.back(), false);
}

float AudioSource::Attenuation(float distance) const {
  const float d = std::max(distance, 0.0f);
  const float lo = std::max(minDistance_, 1e-4f);
  // Holds even if the minimum exceeds the maximum: hi is then lo, and Linear returns 1 or 0 before
  // it could divide by zero.
  const float hi = std::max(maxDistance_, lo);
  switch (rolloffMode_) {
    case AudioRolloffMode::Linear:
      if (d <= lo) return 1.0f;
      if (d >= hi) return 0.0f;
      // With distances 1 to 5, a source 2 away gets 1 - 1/4 = 0.75.
      return 1.0f - (d - lo) / (hi - lo);
    case AudioRolloffMode::Custom:
      // An empty curve falls through to the logarithmic roll-off.
      if (customCurve_.length() > 0) return Mathf::Clamp01(customCurve_.Evaluate(d / hi));
      [[fallthrough]];
    case AudioRolloffMode::Logarithmic:
      break;
  }
  // Halves with each doubling of distance: with a minimum of 1, 4 away gives 0.25. Past the
  // maximum it stays at lo / hi rather than reaching 0.
  return lo / std::clamp(d, lo, hi);
}

void AudioListener::OnEnable() { gameObject()->world()->system<AudioSystem>().AddListener(this); }

void AudioListener::OnDisable() {
  // Looks the system up without creating one, as there is nothing to remove from a system that
  // does not exist.
  if (auto* s = gameObject()->world()->findSystem<AudioSystem>()) s->RemoveListener(this);
}

bool AudioListener::pause() { return g_listenerPause; }
void AudioListener::setPause(bool p) { g_listenerPause = p; }
float AudioListener::volume() { return g_listenerVolume; }
void AudioListener::setVolume(float v) { g_listenerVolume = std::clamp(v, 0.0f, 1.0f); }

}  // namespace engine
