#pragma once
// Plays the game's sounds: one music channel and a pool of effect channels per sound type, which
// grows to its limit and then reuses idle or most recently started channels. Channels can be
// positioned in 3D and follow a moving target.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "game/audio/SoundTargetFollower.h"
#include "game/audio/SoundType.h"
#include "game/core/SingletonMono.h"

namespace Korvane {

class SoundManager : public SingletonMono<SoundManager> {
 public:
  enum class Space { TwoD = 0, ThreeD = 1 };
  using Clip = std::shared_ptr<engine::AudioClip>;

  /// One pooled channel; its UniqueId is its index in soundList.
  class Audio {
   public:
    int UniqueId = -1;
    SoundType Type = SoundType::SE;
    engine::Ref<engine::AudioSource> MyAudio;
    engine::Ref<SoundTargetFollower> tracker;

    void InitSpace(Space space);
    /// Follows the target's position (not its direction) from now on, starting on it.
    void ResistTarget(engine::Transform* target);
    void Stop();
  };

  SoundManager() = default;
  /// A copy (from a template) takes the settings; channels belong to the live manager.
  SoundManager(const SoundManager& other)
      : SingletonMono<SoundManager>(other),
        maxSEAudioCount(other.maxSEAudioCount),
        maxBGMAudioCount(other.maxBGMAudioCount),
        musicalScaleList(other.musicalScaleList) {}

  void Reflect(engine::FieldVisitor& v) override;

  // Music.
  void PlayBGM(const Clip& clip, bool loop);
  /// Loads "Bgm/<audioName>" unless that clip is already the current one.
  void PlayBGM(std::string_view audioName, bool loop);
  void StopBGM();
  void ResumeBGM();
  bool IsBGMPlayed() const;

  // Effects. Results are channel ids, or -1 when nothing plays.
  int Play(SoundType type, const Clip& clip, Space space = Space::TwoD, int musicalScale = 0, float volume = 1.0f);
  int Play(SoundType type, const Clip& clip, engine::Transform* trackingTarget, Space space, int musicalScale,
           float volume);
  /// Stops a channel of the type playing that clip: the given id, or with -1 the one that has
  /// played longest.
  void Stop(SoundType type, std::string_view clipName, int id = -1);
  bool SetUpThreeDSound(int audioId, float dopplerLevel, float spread, float maxDistance);

  engine::AudioSource* backgroundAudioSource() const { return backgroundAudioSource_.get(); }
  const std::vector<std::unique_ptr<Audio>>& soundList() const { return soundList_; }

  int maxSEAudioCount = 12;
  int maxBGMAudioCount = 5;
  std::vector<int> musicalScaleList{0, 2, 4, 5, 7, 9, 11};

  /// The fade of 3D channels over distance / maxDistance.
  static engine::AnimationCurve DistanceCurve();

 protected:
  void OnAwake() override;

 private:
  static void PreloadClips();
  Audio* SetUp(SoundType type, const Clip& clip, engine::Transform* trackingTarget, Space space, int musicalScale);
  Audio* GetAudio(SoundType type);
  Audio* CreateAudio(SoundType type);

  engine::Ref<engine::AudioSource> backgroundAudioSource_;
  std::vector<std::unique_ptr<Audio>> soundList_;
  // Short-sound channels made with the scene and kept out of it until the pool grows into them,
  // so a sound played in the middle of a run does not build objects.
  struct SpareChannel {
    std::unique_ptr<Audio> audio;
    std::unique_ptr<engine::GameObject> object;
  };
  std::vector<SpareChannel> spareEffects_;
};

}  // namespace Korvane
