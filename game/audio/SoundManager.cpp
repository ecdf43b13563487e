/*
 * Plays music through one dedicated source and other sounds through a pool of channels. Play asks
 * SetUp for a channel; GetAudio creates one up to the type's limit and then reuses what exists,
 * and SetUp gives it clip, pitch and space before it starts. Channels are only ever appended to
 * soundList_, so a channel's UniqueId is also its index, and a reused channel keeps its id for the
 * next sound. OnAwake has to run before music can play, as it makes that source; it also prepares
 * spare effect channels and decodes the clips.
 */
#include "game/audio/SoundManager.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/assets/Paths.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "game/audio/Config.h"

CROSSWAY_REGISTER_COMPONENT(Korvane::SoundManager);
CROSSWAY_REGISTER_COMPONENT(Korvane::SoundTargetFollower);

namespace Korvane {

using engine::AudioSource;

// Time runs from 0 at the source to 1 at the maximum distance: with the 20 units of InitSpace, the
// middle key means a level of 0.35 at 6 units.
engine::AnimationCurve SoundManager::DistanceCurve() {
  // Full level close by, a quick drop, then a long quiet tail up to the maximum distance.
  return engine::AnimationCurve({{0.0f, 1.0f, 0.0f, -2.5f}, {0.3f, 0.35f, -1.2f, -1.2f}, {1.0f, 0.0f, -0.1f, 0.0f}});
}

// Channels are reused, so the blend is written in both cases. A flat sound leaves the distance
// settings alone; the next ThreeD use writes Doppler, distance and curve again.
void SoundManager::Audio::InitSpace(Space space) {
  AudioSource* s = MyAudio.get();
  if (!s) return;
  if (space == Space::ThreeD) {
    s->setSpatialBlend(1.0f);
    s->setDopplerLevel(0.0f);
    s->setMaxDistance(20.0f);
    s->setRolloffMode(engine::AudioRolloffMode::Custom);
    s->setCustomRolloffCurve(DistanceCurve());
  } else {
    s->setSpatialBlend(0.0f);
  }
}

// The follower is added on the first tracked sound and kept for later ones. It gets its target
// before tracking is switched on, so it does not start on an old one.
void SoundManager::Audio::ResistTarget(engine::Transform* target) {
  AudioSource* s = MyAudio.get();
  if (!s || !target) return;
  if (!tracker) tracker = s->gameObject()->AddComponent<SoundTargetFollower>();
  tracker->setEnabled(true);
  tracker->UpdateTargetInTheMoment(target);
  tracker->UpdateIsTrack(true);
}

void SoundManager::Audio::Stop() {
  if (AudioSource* s = MyAudio.get()) s->Stop();
  // Switched off but not removed; ResistTarget enables the same component again.
  if (tracker) {
    tracker->UpdateIsTrack(false);
    tracker->setEnabled(false);
  }
}

void SoundManager::Reflect(engine::FieldVisitor& v) {
  v.Field("maxSEAudioCount", maxSEAudioCount);
  v.Field("maxBGMAudioCount", maxBGMAudioCount);
  v.Field("musicalScaleList", musicalScaleList);
}

void SoundManager::OnAwake() {
  SingletonMono<SoundManager>::OnAwake();
  AudioSource* music = gameObject()->AddComponent<AudioSource>();
  music->setVolume(1.0f);
  music->setIgnoreListenerPause(true);
  music->setPlayOnAwake(false);
  backgroundAudioSource_ = music;
  engine::World* world = gameObject()->world();
  // A listener is added only when the world has none yet.
  if (world && !world->FindObjectOfType<engine::AudioListener>()) gameObject()->AddComponent<engine::AudioListener>();
  soundList_.reserve(static_cast<size_t>(std::max(0, maxSEAudioCount) + std::max(0, maxBGMAudioCount)));
  spareEffects_.resize(static_cast<size_t>(std::max(0, maxSEAudioCount)));
  // Spare effect channels are built up front, source included, so that the first effects in play
  // need no new objects. They stay detached until CreateAudio attaches them.
  for (SpareChannel& spare : spareEffects_) {
    spare.audio = std::make_unique<Audio>();
    spare.object = engine::GameObject::CreateDetached(SoundTypeName(SoundType::SE));
    AudioSource* s = spare.object->AddComponent<AudioSource>();
    s->setPlayOnAwake(false);
    s->setLoop(false);
    spare.audio->MyAudio = s;
  }
  PreloadClips();
}

void SoundManager::PreloadClips() {
  // Every effect and every track the game ships, decoded before play: a first coin or a first
  // run's music would otherwise wait for its decode in the middle of a frame. The effects are
  // decoded here, while the scene is built: on a busy single core the idle-priority worker may
  // not get to them before the first coin. The tracks, long ones, are decoded aside.
  // Decoded clips are kept for the process, so the folders are listed once, not on every reload.
  static std::filesystem::path listed;
  // Another assets folder is listed afresh; the same one returns here.
  if (listed == engine::Paths::AssetsDir()) return;
  listed = engine::Paths::AssetsDir();
  std::vector<std::string> paths;
  for (const char* folder : {"Sound", "Bgm"}) {
    const size_t begin = paths.size();
    std::error_code ec;
    // With the error code, a missing folder yields an empty listing instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator(engine::Paths::AssetsDir() / folder, ec)) {
      const auto ext = entry.path().extension();
      if (entry.is_regular_file(ec) && (ext == ".ogg" || ext == ".wav"))
        paths.push_back(std::string(folder) + "/" + entry.path().stem().string());
    }
    // Directory order is unspecified, so each folder's own part is sorted, from begin on, to load
    // in a fixed order.
    std::sort(paths.begin() + static_cast<std::ptrdiff_t>(begin), paths.end());
  }
  std::vector<std::string> tracks;
  for (std::string& path : paths) {
    if (path.starts_with("Bgm/")) {
      tracks.push_back(std::move(path));
    } else {
      engine::AudioClip::Load(path);
    }
  }
  engine::AudioClip::Preload(tracks);
}

// ---- Music ---------------------------------------------------------------------------------

void SoundManager::PlayBGM(const Clip& clip, bool loop) {
  AudioSource* music = backgroundAudioSource_.get();
  if (!music || !Config::Instance()->CanPlayBackgroundMusic() || !clip) return;
  // The same clip already playing goes on without a restart, and its loop setting stays as it was.
  if (music->clip() == clip && music->isPlaying()) return;
  if (music->isPlaying()) music->Stop();
  music->setClip(clip);
  music->setLoop(loop);
  music->Play();
}

void SoundManager::PlayBGM(std::string_view audioName, bool loop) {
  AudioSource* music = backgroundAudioSource_.get();
  if (!music || !Config::Instance()->CanPlayBackgroundMusic()) return;
  // Comparing names first spares a load when the track is already set; a stopped one is just
  // started again.
  if (!music->clip() || music->clip()->name() != audioName) {
    PlayBGM(engine::AudioClip::Load("Bgm/" + std::string(audioName)), loop);
  } else if (!music->isPlaying()) {
    music->setLoop(loop);
    music->Play();
  }
}

void SoundManager::StopBGM() {
  if (AudioSource* music = backgroundAudioSource_.get(); music && music->isPlaying()) music->Stop();
}

void SoundManager::ResumeBGM() {
  if (AudioSource* music = backgroundAudioSource_.get(); music && music->clip() && !music->isPlaying()) music->Play();
}

// Tells whether a track has been set, not whether it is sounding: StopBGM does not clear the clip,
// and ResumeBGM depends on that.
bool SoundManager::IsBGMPlayed() const {
  AudioSource* music = backgroundAudioSource_.get();
  return music && music->clip();
}

// ---- Effects -------------------------------------------------------------------------------

int SoundManager::Play(SoundType type, const Clip& clip, Space space, int musicalScale, float volume) {
  Config* config = Config::Instance();
  if (type == SoundType::SE && !config->CanPlaySound()) return -1;
  if (type == SoundType::BGM && !config->CanPlayBackgroundMusic()) return -1;
  return Play(type, clip, nullptr, space, musicalScale, volume);
}

int SoundManager::Play(SoundType type, const Clip& clip, engine::Transform* trackingTarget, Space space,
                       int musicalScale, float volume) {
  // The id returned is the one Stop and SetUpThreeDSound take; -1 means that no channel was
  // available.
  Audio* audio = SetUp(type, clip, trackingTarget, space, musicalScale);
  if (!audio || !audio->MyAudio) return -1;
  audio->MyAudio->PlayScaled(volume);
  return audio->UniqueId;
}

void SoundManager::Stop(SoundType type, std::string_view clipName, int id) {
  // Walked in place: a sound stopped every frame must not build a list.
  auto playing = [&](const Audio& a) {
    AudioSource* s = a.MyAudio.get();
    return a.Type == type && s && s->isPlaying() && s->clip() && s->clip()->name() == clipName;
  };
  Audio* longest = nullptr;
  for (const auto& a : soundList_) {
    if (!playing(*a)) continue;
    // An id has to match type and clip name too, so one whose channel now plays another clip stops
    // nothing.
    if (id != -1) {
      if (a->UniqueId == id) {
        a->Stop();
        return;
      }
      continue;
    }
    // Without an id, the matching sound that is furthest along is stopped: of two at times 0.4 and
    // 1.7, the second.
    if (!longest || longest->MyAudio->time() < a->MyAudio->time()) longest = a.get();
  }
  if (longest) longest->Stop();
}

bool SoundManager::SetUpThreeDSound(int audioId, float dopplerLevel, float spread, float maxDistance) {
  // Also turns away the -1 of a Play that failed, without logging.
  if (audioId < 0 || audioId >= static_cast<int>(soundList_.size())) return false;
  Audio* audio = soundList_[static_cast<size_t>(audioId)].get();
  if (audio->UniqueId != audioId || !audio->MyAudio) {
    engine::Log::Error("error. can't get audio. id:" + std::to_string(audioId));
    return false;
  }
  AudioSource* s = audio->MyAudio.get();
  // These values last until the channel's next ThreeD set-up, where InitSpace writes its own
  // Doppler and distance, so this call belongs after Play.
  s->setDopplerLevel(std::clamp(dopplerLevel, 0.0f, 5.0f));
  s->setSpread(std::clamp(spread, 0.0f, 360.0f));
  s->setMaxDistance(maxDistance);
  s->setRolloffMode(engine::AudioRolloffMode::Custom);
  s->setCustomRolloffCurve(DistanceCurve());
  return true;
}

SoundManager::Audio* SoundManager::SetUp(SoundType type, const Clip& clip, engine::Transform* trackingTarget,
                                         Space space, int musicalScale) {
  // Sound effects off silences every channel type, music channels included.
  if (!clip || !Config::Instance()->CanPlaySound()) return nullptr;
  Audio* audio = GetAudio(type);
  if (!audio || !audio->MyAudio) return nullptr;
  AudioSource* s = audio->MyAudio.get();
  s->setClip(clip);
  if (!musicalScaleList.empty()) {
    // An index outside the list takes the nearest end: 9 in a list of 8 uses entry 7. Entries are
    // semitones, so 12 doubles the pitch and -12 halves it.
    const int index = std::clamp(musicalScale, 0, static_cast<int>(musicalScaleList.size()) - 1);
    s->setPitch(std::pow(2.0f, musicalScaleList[static_cast<size_t>(index)] / 12.0f));
  } else {
    s->setPitch(1.0f);
  }
  audio->InitSpace(space);
  if (trackingTarget) audio->ResistTarget(trackingTarget);
  return audio;
}

// Below the limit a new channel is made even if another is idle. At the limit an idle one is
// reused, and failing that a busy one is taken over. The result is null when no channel of the
// type still has its source.
SoundManager::Audio* SoundManager::GetAudio(SoundType type) {
  int count = 0;
  for (const auto& a : soundList_) count += a->Type == type ? 1 : 0;
  // The first channel of a type is made whatever its limit, even with a limit of 0.
  if (count == 0) return CreateAudio(type);
  if ((type == SoundType::BGM && count < maxBGMAudioCount) || (type == SoundType::SE && count < maxSEAudioCount))
    return CreateAudio(type);
  for (const auto& a : soundList_)
    if (a->Type == type && a->MyAudio && !a->MyAudio->isPlaying()) return a.get();
  Audio* newest = nullptr;
  for (const auto& a : soundList_) {
    if (a->Type != type || !a->MyAudio) continue;
    // The smallest play time marks the sound that has advanced least, and that one gives way.
    if (!newest || a->MyAudio->time() < newest->MyAudio->time()) newest = a.get();
  }
  return newest;
}

// Effects use up the prepared spares first; other types, and effects after the last spare, get a
// fresh object.
SoundManager::Audio* SoundManager::CreateAudio(SoundType type) {
  std::unique_ptr<Audio> audio;
  std::unique_ptr<engine::GameObject> child;
  if (type == SoundType::SE && !spareEffects_.empty()) {
    audio = std::move(spareEffects_.back().audio);
    child = std::move(spareEffects_.back().object);
    spareEffects_.pop_back();
  } else {
    audio = std::make_unique<Audio>();
    child = engine::GameObject::CreateDetached(SoundTypeName(type));
    AudioSource* s = child->AddComponent<AudioSource>();
    s->setPlayOnAwake(false);
    s->setLoop(type == SoundType::BGM);
    audio->MyAudio = s;
  }
  // Taken before the push below, so it equals the index the channel is about to get: with 5 in the
  // list, the new one is 5.
  audio->UniqueId = static_cast<int>(soundList_.size());
  audio->Type = type;
  // The scene tree takes over the object, while soundList_ owns the Audio record that refers to
  // its source.
  gameObject()->AddChild(std::move(child));
  soundList_.push_back(std::move(audio));
  return soundList_.back().get();
}

}  // namespace Korvane
