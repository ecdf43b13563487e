/*
 * Drives the sound manager through its channel pools, its music source and its 3D placement, and
 * then checks the stored sound switches. Play returns an index into one channel list shared by the
 * types, or -1 when nothing may play, and the tests use that index to look at the channel's
 * source. Frames run between calls because start times, positions and the captured mix move on
 * only with them. Where the state of a source is not enough proof, the tests measure the mixed
 * samples.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/assets/Assets.h"
#include "engine/assets/Paths.h"
#include "engine/audio/AudioClip.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "tests/gameaudio/SoundFixture.h"
#include "tests/storage/TempDir.h"

using namespace Korvane;
using gameaudio_test::Rms;
using gameaudio_test::Tone;
using Space = SoundManager::Space;

namespace {

class SoundManagerTest : public gameaudio_test::SoundTest {};

TEST_F(SoundManagerTest, EffectPoolGrowsToItsLimitThenReusesIdleOrNewestChannels) {
  SoundManager* sm = Manager();
  auto shortClip = Tone("blip", 0.05f);
  auto longClip = Tone("long", 5.0f);

  // The pool grows even when an earlier channel is idle again.
  EXPECT_EQ(sm->Play(SoundType::SE, shortClip), 0);
  Frames(10);
  EXPECT_FALSE(sm->soundList()[0]->MyAudio->isPlaying());
  EXPECT_EQ(sm->Play(SoundType::SE, longClip), 1);
  // Fills channels 2 to 11, which makes twelve. The frame between two starts gives each channel
  // its own start time, so the most recent one is clear.
  for (int expected = 2; expected < 12; ++expected) {
    Frames(1);
    EXPECT_EQ(sm->Play(SoundType::SE, longClip), expected);
  }
  // Thirteenth: the first idle channel in list order.
  Frames(1);
  EXPECT_EQ(sm->Play(SoundType::SE, longClip), 0);
  // Everything busy: the channel that started most recently.
  Frames(1);
  EXPECT_EQ(sm->Play(SoundType::SE, longClip), 0);
  Frames(1);
  // Channel 5 is now the only idle one and is taken. That makes it the most recent start as well,
  // so the play after it, with everything busy, takes 5 again and not 0.
  sm->soundList()[5]->Stop();
  EXPECT_EQ(sm->Play(SoundType::SE, longClip), 5);
  Frames(1);
  EXPECT_EQ(sm->Play(SoundType::SE, longClip), 5);
  EXPECT_EQ(sm->soundList().size(), 12u);

  // Channel objects are children of the manager named after their type; each type has its own pool.
  EXPECT_EQ(sm->soundList()[3]->MyAudio->gameObject()->name(), "SE");
  EXPECT_EQ(sm->soundList()[3]->MyAudio->transform()->parent(), sm->transform());
  // Indices run on across the types: the first music channel is 12, although its own pool was
  // empty.
  EXPECT_EQ(sm->Play(SoundType::BGM, longClip), 12);
  EXPECT_EQ(sm->soundList()[12]->MyAudio->gameObject()->name(), "BGM");
  EXPECT_TRUE(sm->soundList()[12]->MyAudio->loop());
  EXPECT_FALSE(sm->soundList()[3]->MyAudio->loop());
}

TEST_F(SoundManagerTest, SceneLimitsBoundThePools) {
  SoundManager* sm = Manager();
  // Set before the first play, as the pool grows on demand. With both channels busy the third play
  // takes channel 1, the newer one.
  sm->maxSEAudioCount = 2;
  auto clip = Tone("long", 5.0f);
  EXPECT_EQ(sm->Play(SoundType::SE, clip), 0);
  Frames(1);
  EXPECT_EQ(sm->Play(SoundType::SE, clip), 1);
  Frames(1);
  EXPECT_EQ(sm->Play(SoundType::SE, clip), 1);
}

TEST_F(SoundManagerTest, StopByNameTakesTheOldestOrTheGivenChannel) {
  SoundManager* sm = Manager();
  auto bell = Tone("crossing_bell", 5.0f);
  auto horn = Tone("car_horn", 5.0f);
  const int older = sm->Play(SoundType::SE, bell);
  // Sets the two bells five frames apart, so that one is clearly the oldest.
  Frames(5);
  const int newer = sm->Play(SoundType::SE, bell);
  const int other = sm->Play(SoundType::SE, horn);
  Frames(5);
  auto playing = [&](int id) { return sm->soundList()[static_cast<size_t>(id)]->MyAudio->isPlaying(); };

  sm->Stop(SoundType::BGM, "crossing_bell", -1);  // another type: nothing
  sm->Stop(SoundType::SE, "train", -1);           // nothing plays it
  sm->Stop(SoundType::SE, "crossing_bell", other);  // that channel plays another clip
  EXPECT_TRUE(playing(older) && playing(newer) && playing(other));

  sm->Stop(SoundType::SE, "crossing_bell", -1);
  EXPECT_FALSE(playing(older));
  EXPECT_TRUE(playing(newer));
  // Channel 0 is idle by now, but the pool is still below its limit and grows to index 3 instead
  // of reusing it.
  EXPECT_EQ(sm->Play(SoundType::SE, bell), 3);
  // Naming a channel overrides the oldest-first rule: the bell started last stops and the earlier
  // one rings on.
  sm->Stop(SoundType::SE, "crossing_bell", 3);
  EXPECT_FALSE(playing(3));
  EXPECT_TRUE(playing(newer));
  EXPECT_TRUE(playing(other));
}

TEST_F(SoundManagerTest, SwitchesDecideWhatMayPlay) {
  SoundManager* sm = Manager();
  auto clip = Tone("coin", 1.0f);
  struct Case {
    bool se, bgm;
    SoundType type;
    bool plays;
  } cases[] = {
      {true, true, SoundType::SE, true},
      {false, true, SoundType::SE, false},
      {false, true, SoundType::BGM, false},  // channels need sound effects switched on
      {true, false, SoundType::BGM, false},
      {true, false, SoundType::SE, true},
      {true, false, static_cast<SoundType>(5), true},
      {false, true, static_cast<SoundType>(5), false},
  };
  for (const auto& c : cases) {
    // Silences the case before this one, whose tone lasts a second and would otherwise be heard in
    // the mix measured below.
    for (const auto& a : sm->soundList()) a->Stop();
    Switches()->SetCanPlaySound(c.se);
    Switches()->SetCanPlayBackgroundMusic(c.bgm);
    const int id = sm->Play(c.type, clip);
    EXPECT_EQ(id >= 0, c.plays) << c.se << c.bgm << static_cast<int>(c.type);
    // The index shows what was decided and the mix shows what is heard; both must agree with the
    // case.
    EXPECT_EQ(Rms(Heard(3)) > 0.01, c.plays) << c.se << c.bgm << static_cast<int>(c.type);
  }
  Switches()->SetCanPlaySound(true);
  // A missing clip is refused even with both switches fit for effects, so callers have to expect
  // -1.
  EXPECT_EQ(sm->Play(SoundType::SE, nullptr), -1);
}

TEST_F(SoundManagerTest, MusicalScaleSetsThePitch) {
  SoundManager* sm = Manager();
  auto clip = Tone("tick", 1.0f);
  // Scale steps map to semitones: 2 is 4 semitones, or 2^(4/12), about 1.26, and 6 is 11. Steps
  // outside 0 to 6 are clamped, so 9 sounds like 6 and -3 like 0.
  const std::pair<int, float> cases[] = {
      {0, 1.0f}, {2, std::pow(2.0f, 4.0f / 12.0f)}, {4, std::pow(2.0f, 7.0f / 12.0f)},
      {6, std::pow(2.0f, 11.0f / 12.0f)}, {9, std::pow(2.0f, 11.0f / 12.0f)}, {-3, 1.0f},
  };
  for (auto [scale, pitch] : cases) {
    const int id = sm->Play(SoundType::SE, clip, Space::TwoD, scale, 1.0f);
    ASSERT_GE(id, 0);
    EXPECT_NEAR(sm->soundList()[static_cast<size_t>(id)]->MyAudio->pitch(), pitch, 1e-5) << scale;
  }
}

TEST_F(SoundManagerTest, MusicByNameKeepsPlayingTheSameTrackAndSwitchesToAnother) {
  SoundManager* sm = Manager();
  engine::AudioSource* music = sm->backgroundAudioSource();
  ASSERT_NE(music, nullptr);
  // Tells whether music was ever started, not whether it is playing: it is still true after
  // StopBGM below.
  EXPECT_FALSE(sm->IsBGMPlayed());
  sm->PlayBGM("bgm2", true);
  ASSERT_TRUE(music->isPlaying());
  EXPECT_EQ(music->clip()->name(), "bgm2");
  EXPECT_TRUE(music->loop());
  Frames(30);
  const float at = music->time();
  // Asking for the running track, by name or by clip, must not restart it. The position taken
  // before is compared after both calls, with no frame in between.
  sm->PlayBGM("bgm2", true);
  sm->PlayBGM(music->clip(), true);
  EXPECT_FLOAT_EQ(music->time(), at);

  sm->PlayBGM("bgm1", true);
  EXPECT_EQ(music->clip()->name(), "bgm1");
  // Another track starts from its beginning and does not take over the old position.
  EXPECT_LT(music->time(), 0.01f);
  EXPECT_GT(Rms(Heard(10)), 0.01);

  sm->StopBGM();
  EXPECT_FALSE(music->isPlaying());
  EXPECT_TRUE(sm->IsBGMPlayed());
  sm->PlayBGM("bgm1", false);  // same clip, stopped: plays again with the new looping
  EXPECT_TRUE(music->isPlaying());
  EXPECT_FALSE(music->loop());
  sm->StopBGM();
  // Resuming needs no clip: the source still holds the stopped one.
  sm->ResumeBGM();
  EXPECT_TRUE(music->isPlaying());

  // Switched off, music neither starts nor changes.
  Switches()->SetCanPlayBackgroundMusic(false);
  sm->PlayBGM("bgm3", true);
  EXPECT_EQ(music->clip()->name(), "bgm1");
}

TEST_F(SoundManagerTest, MusicKeepsPlayingWhileTheListenerIsPaused) {
  SoundManager* sm = Manager();
  sm->PlayBGM("bgm4", true);
  const int id = sm->Play(SoundType::SE, Tone("engine", 5.0f));
  engine::AudioListener::setPause(true);
  // Lets the pause take hold before the two positions are noted.
  Frames(2);
  const float effectAt = sm->soundList()[static_cast<size_t>(id)]->MyAudio->time();
  const float musicAt = sm->backgroundAudioSource()->time();
  Frames(10);
  EXPECT_FLOAT_EQ(sm->soundList()[static_cast<size_t>(id)]->MyAudio->time(), effectAt);
  // Ten frames are about 0.167 s, so music that keeps running is well past the 0.1 s asked for.
  EXPECT_GT(sm->backgroundAudioSource()->time(), musicAt + 0.1f);
  engine::AudioListener::setPause(false);
}

TEST_F(SoundManagerTest, MissingMusicIsAnErrorLineAndSilence) {
  engine::LogCapture log;
  Manager()->PlayBGM("bgm_missing", true);
  EXPECT_TRUE(log.ContainsSubstring(engine::LogLevel::Error, "Bgm/bgm_missing"));
  EXPECT_FALSE(Manager()->backgroundAudioSource()->isPlaying());
  // A track that could not be loaded does not count as played.
  EXPECT_FALSE(Manager()->IsBGMPlayed());
  EXPECT_LT(Rms(Heard(5)), 1e-6);
}

TEST_F(SoundManagerTest, PlayingAnEffectAssetMixesRealSamples) {
  auto coin = engine::AudioClip::Load("Sound/coin");
  ASSERT_NE(coin, nullptr);
  EXPECT_GE(Manager()->Play(SoundType::SE, coin, Space::TwoD, 0, 1.0f), 0);
  auto heard = Heard(12);
  EXPECT_GT(Rms(heard), 0.05);
  float peak = 0.0f;
  for (float s : heard) peak = std::max(peak, std::fabs(s));
  EXPECT_GT(peak, 0.3f);
  // Above 0.3 shows real sound, and below 1 shows that the mix stays clear of full scale.
  EXPECT_LT(peak, 1.0f);
}

TEST_F(SoundManagerTest, EffectsAreDecodedWhenTheManagerWakesSoPlayReadsNoFile) {
  // Kept so that the shipped directory can be put back at the end; the path is shared by the whole
  // program.
  const std::filesystem::path shipped = engine::Paths::AssetsDir();
  storage_testing::TempDir assets;
  std::filesystem::create_directories(assets.path() / "Sound");
  for (const std::string name : {"coin.ogg", "goal.ogg"})
    std::filesystem::copy_file(shipped / "Sound" / name, assets.path() / "Sound" / name);
  engine::Paths::SetAssetsDir(assets.path());
  engine::Assets::Clear();
  // Clips decoded by earlier tests would hide a file that is no longer read, so the cache must be
  // empty before the manager wakes.
  engine::AudioClip::ClearCache();

  // The first call makes the manager, so the directory has to be switched before it.
  ASSERT_NE(Manager(), nullptr);
  // Gone from disk after the wake: a decode left for later would find nothing to read.
  std::filesystem::remove_all(assets.path() / "Sound");
  {
    engine::LogCapture log;
    for (const char* name : {"goal", "coin"}) {
      auto clip = engine::AudioClip::Load(std::string("Sound/") + name);
      ASSERT_NE(clip, nullptr) << name;
      EXPECT_GT(clip->length(), 0.1f) << name;
    }
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
  }

  // Both caches are emptied after the path is restored, so later tests do not get clips or assets
  // from the temporary directory.
  engine::Paths::SetAssetsDir(shipped);
  engine::Assets::Clear();
  engine::AudioClip::ClearCache();
}

TEST_F(SoundManagerTest, ThreeDChannelFollowsItsTargetAndIsHeardFromItsSide) {
  SoundManager* sm = Manager();
  auto* listener = engine::GameObject::Create("Camera");
  listener->AddComponent<engine::AudioListener>();
  auto* crossing = engine::GameObject::Create("Crossing");
  // The listener stays at the origin, so positive x is to its right and the second channel must be
  // the louder one.
  crossing->transform()->setPosition({4.0f, 0.0f, 0.0f});

  const int id = sm->Play(SoundType::SE, Tone("crossing_bell", 5.0f), crossing->transform(), Space::ThreeD, 0, 1.0f);
  ASSERT_GE(id, 0);
  ASSERT_TRUE(sm->SetUpThreeDSound(id, 0.0f, 0.0f, 12.0f));
  const auto& audio = *sm->soundList()[static_cast<size_t>(id)];
  EXPECT_EQ(audio.MyAudio->maxDistance(), 12.0f);
  EXPECT_EQ(audio.MyAudio->spatialBlend(), 1.0f);
  EXPECT_EQ(audio.MyAudio->transform()->position(), crossing->transform()->position());

  // One frame passes before listening, so the capture does not include the frame in which the
  // sound starts.
  Frames(1);
  auto heard = Heard(6);
  EXPECT_GT(Rms(heard, 1), 2.0 * Rms(heard, 0));
  const double near = Rms(heard);

  // Nine of the twelve units away and on the other side: the left channel must now lead, and the
  // total must drop below 0.6 of the earlier loudness.
  crossing->transform()->setPosition({-9.0f, 0.0f, 0.0f});
  Frames(2);
  EXPECT_EQ(audio.MyAudio->transform()->position(), crossing->transform()->position());
  heard = Heard(6);
  EXPECT_GT(Rms(heard, 0), 2.0 * Rms(heard, 1));
  EXPECT_LT(Rms(heard), near * 0.6);

  // A stopped channel stops following.
  sm->Stop(SoundType::SE, "crossing_bell", id);
  crossing->transform()->setPosition({0.0f, 0.0f, 30.0f});
  Frames(2);
  // The channel keeps its last place and its tracker is switched off, so a stopped sound no longer
  // depends on the object it followed.
  EXPECT_NE(audio.MyAudio->transform()->position(), crossing->transform()->position());
  EXPECT_FALSE(audio.tracker->enabled());

  // Reused flat, the channel ignores position.
  EXPECT_EQ(sm->Play(SoundType::SE, Tone("click", 1.0f), Space::TwoD, 0, 1.0f), 1);
  const int again = sm->Play(SoundType::SE, Tone("click", 1.0f), Space::TwoD, 0, 1.0f);
  EXPECT_EQ(sm->soundList()[static_cast<size_t>(again)]->MyAudio->spatialBlend(), 0.0f);
}

TEST_F(SoundManagerTest, ThreeDSetUpClampsAndRejectsUnknownChannels) {
  SoundManager* sm = Manager();
  engine::LogCapture log;
  // No channel exists before the first Play, so even index 0 is refused. The refusal is a plain
  // false without a log line.
  EXPECT_FALSE(sm->SetUpThreeDSound(0, 1.0f, 1.0f, 10.0f));
  EXPECT_FALSE(sm->SetUpThreeDSound(-1, 1.0f, 1.0f, 10.0f));
  EXPECT_TRUE(log.lines().empty());
  const int id = sm->Play(SoundType::SE, Tone("train", 1.0f), Space::ThreeD, 0, 1.0f);
  // A 3D channel starts with a reach of 20 and no doppler until it is set up.
  EXPECT_EQ(sm->soundList()[0]->MyAudio->maxDistance(), 20.0f);
  EXPECT_EQ(sm->soundList()[0]->MyAudio->dopplerLevel(), 0.0f);
  // Doppler 7 is cut to 5 and spread 400 to 360 degrees, while the distance of 30 is taken as it
  // is.
  ASSERT_TRUE(sm->SetUpThreeDSound(id, 7.0f, 400.0f, 30.0f));
  EXPECT_EQ(sm->soundList()[0]->MyAudio->dopplerLevel(), 5.0f);
  EXPECT_EQ(sm->soundList()[0]->MyAudio->spread(), 360.0f);
  EXPECT_EQ(sm->soundList()[0]->MyAudio->maxDistance(), 30.0f);
  // One past the end of the list is the nearest index that must be refused.
  EXPECT_FALSE(sm->SetUpThreeDSound(id + 1, 0.0f, 0.0f, 12.0f));
}

TEST_F(SoundManagerTest, ManagerAddsAListenerOnlyWhenTheSceneHasNone) {
  // The camera has to exist before Manager() is first called, because the manager looks for a
  // listener when it is made.
  auto* camera = engine::GameObject::Create("Camera");
  camera->AddComponent<engine::AudioListener>();
  EXPECT_EQ(Manager()->GetComponent<engine::AudioListener>(), nullptr);
}

class ConfigTest : public gameaudio_test::SoundTest {};

TEST_F(ConfigTest, SwitchesLoadDefaultsAndStoredValues) {
  EXPECT_TRUE(Switches()->CanPlaySound());
  EXPECT_TRUE(Switches()->CanPlayBackgroundMusic());
  EXPECT_TRUE(Switches()->CanPlayVibration());
  // Loading a default does not write it, so the store stays empty until a switch is changed.
  EXPECT_FALSE(Raw("CONFIG_SE").has_value());

  // The keys must match the stored ones letter for letter, including CONFIG_VIRATION; another
  // spelling would lose the player's setting.
  PlayerPrefsManager::SaveEncryptedBool("CONFIG_BGM", false);
  PlayerPrefsManager::SaveEncryptedBool("CONFIG_VIRATION", false);
  // The first Config has already loaded its values, so a second component is made to read the
  // store afresh.
  auto* fresh = engine::GameObject::Create("Second")->AddComponent<Config>();
  EXPECT_TRUE(fresh->CanPlaySound());
  EXPECT_FALSE(fresh->CanPlayBackgroundMusic());
  EXPECT_FALSE(fresh->CanPlayVibration());
}

TEST_F(ConfigTest, OnlyChangesAreStored) {
  Config* c = Switches();
  // The switches are already on, so these calls change nothing and write nothing.
  c->SetCanPlaySound(true);
  c->SetCanPlayVibration(true);
  EXPECT_FALSE(Raw("CONFIG_SE").has_value());
  EXPECT_FALSE(Raw("CONFIG_VIRATION").has_value());
  c->SetCanPlaySound(false);
  c->SetCanPlayBackgroundMusic(false);
  c->SetCanPlayVibration(false);
  EXPECT_EQ(Raw("CONFIG_SE"), "0");
  EXPECT_EQ(Raw("CONFIG_BGM"), "0");
  EXPECT_EQ(Raw("CONFIG_VIRATION"), "0");
  // Back at the default the value is still written, since otherwise the stored 0 would win at the
  // next load.
  c->SetCanPlaySound(true);
  EXPECT_EQ(Raw("CONFIG_SE"), "1");
}

}  // namespace
