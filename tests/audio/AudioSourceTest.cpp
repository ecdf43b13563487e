/*
 * Plays generated sine clips through the scene's audio and checks what comes out, then checks clip
 * loading and caching. The loopback tests advance the world frame by frame, read back the samples
 * those frames mixed and judge them by level or frequency, so they need neither a sound card nor
 * real time. The silent tests run with no output and look only at reported play times, returned
 * clips and logged errors. Audio options, listener pause, the assets folder and the clip cache are
 * shared beyond one test, so fixtures and tests set them first and put the options and folder back
 * afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/assets/Assets.h"
#include "engine/assets/Paths.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "tests/audio/AudioTestSupport.h"
#include "tests/storage/TempDir.h"
#include "tests/support/SceneFixture.h"

using namespace engine;
using audio_test::Rms;
using audio_test::Sine;

namespace {

// Gives each test a listener and a loopback output whose mix can be captured. Sources made here
// sit on their own objects and start only when a test calls Play.
class AudioLoopbackTest : public testing_support::SceneTest {
 protected:
  void SetUp() override {
    // The options come before the listener and the first use of the audio system, so that both
    // work with the loopback output.
    AudioSystem::SetDefaultOptions({AudioSystem::Output::Loopback, 44100, true});
    // The pause is static, so a value left by an earlier test would otherwise hold the sources
    // here.
    AudioListener::setPause(false);
    listenerObject = GameObject::Create("Listener");
    listenerObject->AddComponent<AudioListener>();
    audio = &world->system<AudioSystem>();
    // A fatal failure in SetUp skips the test body, so no test measures levels without an output.
    ASSERT_TRUE(audio->hasOutput());
  }
  // Defaults outlive the fixture; without this reset a later test would inherit the loopback
  // output.
  void TearDown() override { AudioSystem::SetDefaultOptions({}); }

  AudioSource* MakeSource(std::shared_ptr<AudioClip> clip, Vector3 position = V3::zero) {
    auto* go = GameObject::Create("Source");
    go->transform()->setPosition(position);
    auto* s = go->AddComponent<AudioSource>();
    // With play on awake off, frames run before Play stay silent, which the first measurement of a
    // test may rely on.
    s->setPlayOnAwake(false);
    s->setClip(std::move(clip));
    return s;
  }

  /// Runs frames for `seconds` and returns what they mixed, after one frame in which OpenAL
  /// ramps to changed gains and positions.
  std::vector<float> Listen(float seconds) {
    Frames(1);
    // Drops the settling frame, so the levels cover only steady sound.
    audio->ClearCapture();
    // At 60 frames a second, 0.1 s gives 6 frames. With the settling frame a call moves playback
    // on by 7 frames, about 0.117 s, so a clip must outlast the sum of the Listen calls made on
    // it.
    Frames(std::max(1, static_cast<int>(std::lround(seconds * 60.0f))));
    return audio->capturedSamples();
  }

  GameObject* listenerObject = nullptr;
  AudioSystem* audio = nullptr;
};

// Silence is checked before Play and after Stop, so the level in between can come only from the
// clip.
TEST_F(AudioLoopbackTest, PlayedClipIsMixedAndStopSilencesIt) {
  AudioSource* s = MakeSource(Sine(440, 1.0f, 0.5f));
  EXPECT_LT(Rms(Listen(0.1f)).both(), 1e-6);

  s->Play();
  EXPECT_TRUE(s->isPlaying());
  auto levels = Rms(Listen(0.1f));
  // A centred mono source of RMS 0.354 reaches both ears.
  EXPECT_GT(levels.left, 0.1);
  EXPECT_NEAR(levels.left, levels.right, 0.01);

  s->setVolume(0.25f);
  // Volume scales amplitude linearly: a quarter of the volume gives a quarter of the RMS. The
  // tolerance is a share of the full level, so 0.20 to 0.30 of it passes.
  EXPECT_NEAR(Rms(Listen(0.1f)).both(), levels.both() * 0.25, levels.both() * 0.05);

  s->Stop();
  EXPECT_FALSE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->time(), 0.0f);
  EXPECT_LT(Rms(Listen(0.1f)).both(), 1e-6);
}

TEST_F(AudioLoopbackTest, OnceEndsAtClipEndWhileLoopKeepsGoing) {
  AudioSource* once = MakeSource(Sine(440, 0.25f));
  // Both clips last 0.25 s, so the check at 0.35 s finds one ended and the other 0.10 s into its
  // second round.
  AudioSource* looped = MakeSource(Sine(660, 0.25f));
  looped->setLoop(true);
  once->Play();
  looped->Play();
  Frames(9);  // 0.15 s mixed
  EXPECT_TRUE(once->isPlaying());
  EXPECT_NEAR(once->time(), 0.15f, 0.02f);
  Frames(12);  // 0.35 s
  EXPECT_FALSE(once->isPlaying());
  // A clip that ran out reports time 0, just as a stopped one does, not its length.
  EXPECT_FLOAT_EQ(once->time(), 0.0f);
  EXPECT_TRUE(looped->isPlaying());
  EXPECT_NEAR(looped->time(), 0.10f, 0.02f);

  // Playing again while playing starts over.
  looped->Play();
  EXPECT_TRUE(looped->isPlaying());
  EXPECT_LT(looped->time(), 0.001f);
  Frames(3);
  EXPECT_TRUE(looped->isPlaying());
  EXPECT_NEAR(looped->time(), 0.05f, 0.01f);
}

// Covers two separate holds: Pause on one source, then the listener's pause, which stops every
// source except those set to ignore it. Both must resume from where they stood.
TEST_F(AudioLoopbackTest, PauseHoldsPositionAndListenerPauseSparesIgnoringSources) {
  AudioSource* game = MakeSource(Sine(440, 2.0f));
  AudioSource* music = MakeSource(Sine(660, 2.0f));
  music->setIgnoreListenerPause(true);
  game->Play();
  music->Play();
  Frames(6);
  game->Pause();
  float held = game->time();
  Frames(6);
  EXPECT_FALSE(game->isPlaying());
  EXPECT_FLOAT_EQ(game->time(), held);
  game->UnPause();
  Frames(6);
  EXPECT_GT(game->time(), held + 0.05f);

  AudioListener::setPause(true);
  // One frame runs under the pause before the times are read, so the comparison spans only paused
  // frames.
  Frames(1);
  float gameAt = game->time(), musicAt = music->time();
  Frames(6);
  EXPECT_FLOAT_EQ(game->time(), gameAt);
  EXPECT_GT(music->time(), musicAt + 0.05f);
  AudioListener::setPause(false);
  Frames(6);
  EXPECT_GT(game->time(), gameAt + 0.05f);
}

TEST_F(AudioLoopbackTest, OneShotsLayerOverTheClip) {
  auto shot = Sine(440, 0.2f, 0.2f);
  AudioSource* s = MakeSource(Sine(440, 1.0f, 0.2f));
  s->PlayOneShot(shot);
  // The level of one shot at amplitude 0.2 is the unit for the comparisons below.
  double alone = Rms(Listen(0.1f)).both();
  EXPECT_GT(alone, 0.05);
  // Stop has to end one-shots as well. The first still has about 0.2 - 0.117 = 0.083 s to run and
  // would add to the next measurement.
  s->Stop();
  // Started together, two one-shots are in phase and add up to twice the amplitude.
  s->PlayOneShot(shot);
  // At half volume this shot adds 0.1 to the other's 0.2. The sum of 0.3 is 1.5 times the lone
  // shot.
  s->PlayOneShot(shot, 0.5f);
  EXPECT_NEAR(Rms(Listen(0.1f)).both(), alone * 1.5, alone * 0.1);
  s->Play();
  // The clip starts 7 frames after the shots, which is 51.33 cycles of 440 Hz, so it is a third of
  // a cycle off. Amplitudes 0.3 and 0.2 then combine to about 0.26, or 1.3 times the lone shot,
  // hence a bound of 1.2. The shots last 12 frames and this measurement ends at the 11th.
  EXPECT_GT(Rms(Listen(0.05f)).both(), alone * 1.2);
  s->Stop();
  EXPECT_LT(Rms(Listen(0.05f)).both(), 1e-6);
  s->PlayOneShot(Sine(440, 0.1f, 0.3f));
  EXPECT_TRUE(s->isPlaying());
  EXPECT_FLOAT_EQ(s->time(), 0.0f);  // time belongs to the clip, not to one-shots
  // 12 frames are 0.2 s, twice the shot's length. isPlaying counts one-shots, so it turns false
  // only once the shot has ended.
  Frames(12);
  EXPECT_FALSE(s->isPlaying());
}

// The listener stands at the origin with +x on its right. Linear rolloff from 1 to 5 gives gain 1
// at distance 1, (5 - 3) / (5 - 1) = 0.5 at 3 and 0 at 6.
TEST_F(AudioLoopbackTest, PositionedSourceIsHeardFromItsSideAndFadesWithDistance) {
  AudioSource* s = MakeSource(Sine(440, 2.0f), Vector3{3.0f, 0.0f, 0.0f});
  s->setSpatialBlend(1.0f);
  s->setRolloffMode(AudioRolloffMode::Linear);
  s->setMinDistance(1.0f);
  s->setMaxDistance(5.0f);
  s->Play();
  auto right = Rms(Listen(0.1f));
  EXPECT_GT(right.right, right.left * 2.0);

  // Turning the listener round puts the source on the other ear.
  listenerObject->transform()->setRotation(Quat::Euler(0.0f, 180.0f, 0.0f));
  auto turned = Rms(Listen(0.1f));
  EXPECT_GT(turned.left, turned.right * 2.0);

  listenerObject->transform()->setRotation(Quat::identity);
  s->transform()->setPosition({1.0f, 0.0f, 0.0f});
  // Measured at the minimum distance, where the gain is 1, and in the same direction as the next
  // position, so only distance changes between the two.
  double near = Rms(Listen(0.1f)).both();
  s->transform()->setPosition({3.0f, 0.0f, 0.0f});
  EXPECT_NEAR(Rms(Listen(0.1f)).both(), near * 0.5, near * 0.05);
  s->transform()->setPosition({6.0f, 0.0f, 0.0f});
  EXPECT_LT(Rms(Listen(0.1f)).both(), 1e-6);

  // The same source flat ignores position and distance.
  s->setSpatialBlend(0.0f);
  auto flat = Rms(Listen(0.1f));
  EXPECT_NEAR(flat.left, flat.right, 0.01);
  EXPECT_GT(flat.both(), near * 0.8);
}

TEST_F(AudioLoopbackTest, ApproachingSourceSoundsHigherAndReceedingLower) {
  AudioSource* s = MakeSource(Sine(440, 3.0f), Vector3{0.0f, 0.0f, 40.0f});
  s->setSpatialBlend(1.0f);
  s->setRolloffMode(AudioRolloffMode::Linear);
  // The source stays about 35 to 40 units away, so the range must reach well past that to keep it
  // audible.
  s->setMaxDistance(100.0f);
  s->Play();
  Frames(1);
  const int rate = audio->sampleRate();
  // Moves the source toward the listener at the given speed for 8 captured frames and returns the
  // pitch heard. A negative speed moves it away.
  auto heard = [&](float speedToward) {
    auto step = [&] {
      s->transform()->setPosition(s->transform()->position() + Vector3{0.0f, 0.0f, -speedToward / 60.0f});
      Frames(1);
    };
    step();  // the speed is known from the second frame on
    audio->ClearCapture();
    for (int i = 0; i < 8; ++i) step();
    return audio_test::Frequency(audio->capturedSamples(), rate);
  };
  EXPECT_NEAR(heard(0.0f), 440.0, 3.0);
  // With sound at 343 units a second, a tenth of that speed raises 440 Hz to about 488.9 when
  // approaching and lowers it to 400 when receding.
  EXPECT_NEAR(heard(34.3f), 440.0 * 343.0 / (343.0 - 34.3), 6.0);
  EXPECT_NEAR(heard(-34.3f), 440.0 * 343.0 / (343.0 + 34.3), 6.0);
  s->setDopplerLevel(0.0f);
  EXPECT_NEAR(heard(34.3f), 440.0, 3.0);
}

TEST_F(AudioLoopbackTest, PitchScalesFrequency) {
  AudioSource* s = MakeSource(Sine(440, 2.0f));
  // Seven semitones up is a factor of about 1.498, which takes 440 Hz to 659.26.
  s->setPitch(std::pow(2.0f, 7.0f / 12.0f));
  s->Play();
  EXPECT_NEAR(audio_test::Frequency(Listen(0.2f), audio->sampleRate()), 659.26, 4.0);
}

// Logarithmic gain is minimum over distance, held at 1 inside the minimum and at 2 / 10 = 0.2 past
// the maximum. Linear gain at 6 is (10 - 6) / (10 - 2) = 0.5. The custom curve is read at distance
// over maximum: 2.5 / 10 = 0.25 gives 0.75.
TEST(AudioRolloff, GainOverDistanceForEachMode) {
  AudioSource s;
  s.setMinDistance(2.0f);
  s.setMaxDistance(10.0f);
  AnimationCurve custom = AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
  struct Case {
    AudioRolloffMode mode;
    float distance;
    float gain;
  } cases[] = {
      {AudioRolloffMode::Logarithmic, 1.0f, 1.0f}, {AudioRolloffMode::Logarithmic, 4.0f, 0.5f},
      {AudioRolloffMode::Logarithmic, 8.0f, 0.25f}, {AudioRolloffMode::Logarithmic, 50.0f, 0.2f},
      {AudioRolloffMode::Linear, 2.0f, 1.0f},      {AudioRolloffMode::Linear, 6.0f, 0.5f},
      {AudioRolloffMode::Linear, 12.0f, 0.0f},     {AudioRolloffMode::Custom, 0.0f, 1.0f},
      {AudioRolloffMode::Custom, 2.5f, 0.75f},     {AudioRolloffMode::Custom, 10.0f, 0.0f},
      {AudioRolloffMode::Custom, 30.0f, 0.0f},
  };
  for (const auto& c : cases) {
    s.setRolloffMode(c.mode);
    s.setCustomRolloffCurve(custom);
    EXPECT_NEAR(s.Attenuation(c.distance), c.gain, 1e-4) << static_cast<int>(c.mode) << " at " << c.distance;
  }
  // A custom mode without a curve falls back to the logarithmic fade.
  s.setRolloffMode(AudioRolloffMode::Custom);
  s.setCustomRolloffCurve({});
  EXPECT_NEAR(s.Attenuation(4.0f), 0.5f, 1e-4);
}

// Runs without any output, for behaviour that must not depend on a device.
class AudioSilentTest : public testing_support::SceneTest {
 protected:
  void SetUp() override { AudioSystem::SetDefaultOptions({AudioSystem::Output::None, 44100, false}); }
  void TearDown() override { AudioSystem::SetDefaultOptions({}); }
};

TEST_F(AudioSilentTest, WithoutOutputSourcesKeepTheirTiming) {
  auto* go = GameObject::Create("Source");
  auto* s = go->AddComponent<AudioSource>();
  s->setClip(Sine(440, 0.5f));
  s->setPitch(2.0f);
  EXPECT_FALSE(world->system<AudioSystem>().hasOutput());
  s->Play();
  Frames(6);
  EXPECT_TRUE(s->isPlaying());
  // 0.1 s of frames at pitch 2 covers 0.2 s of clip. After 18 frames it would be at 0.6 s, past
  // the 0.5 s end.
  EXPECT_NEAR(s->time(), 0.2f, 0.01f);
  Frames(12);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSilentTest, MissingClipIsOneErrorLineAndNoSound) {
  // Opened before the first load, because only the first failure of each path is logged: 100
  // calls, two lines.
  LogCapture log;
  // Asked for again and again (a sound played each frame): the failure is remembered.
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(AudioClip::Load("Sound/no_such_clip"), nullptr);
    EXPECT_EQ(AudioClip::LoadFile(CROSSWAY_TEST_DATA "/not_a_sound.wav"), nullptr);
  }
  EXPECT_EQ(log.Count(LogLevel::Error), 2);
  EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "Sound/no_such_clip"));
  EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "not_a_sound.wav"));

  auto* s = GameObject::Create("Source")->AddComponent<AudioSource>();
  s->Play();
  s->PlayOneShot(nullptr);
  Frames(2);
  EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSilentTest, ClipsAreSharedByPath) {
  auto a = AudioClip::LoadFile(CROSSWAY_TEST_DATA "/beep.wav");
  ASSERT_NE(a, nullptr);
  // Another spelling of the same file must give the same clip object, so paths are compared in
  // resolved form.
  EXPECT_EQ(a, AudioClip::LoadFile(CROSSWAY_TEST_DATA "/../data/beep.wav"));
  EXPECT_EQ(a->name(), "beep");
  EXPECT_EQ(a->channels(), 1);
  EXPECT_EQ(a->frequency(), 22050);
  EXPECT_NEAR(a->length(), 0.1f, 1e-3);
}

TEST_F(AudioSilentTest, ClipsByAssetPathAreRememberedPerAssetsFolder) {
  const std::filesystem::path previous = Paths::AssetsDir();
  storage_testing::TempDir withSound, without;
  std::filesystem::create_directories(withSound.path() / "Sound");
  std::filesystem::copy_file(CROSSWAY_TEST_DATA "/beep.wav", withSound.path() / "Sound" / "tone.wav");

  Paths::SetAssetsDir(withSound.path());
  Assets::Clear();
  auto first = AudioClip::Load("Sound/tone");
  ASSERT_NE(first, nullptr);
  // Comparing pointers shows that the clip was shared, not decoded again.
  EXPECT_EQ(AudioClip::Load("Sound/tone"), first);

  // Another folder without the sound: the clip remembered for the first folder must not answer.
  Paths::SetAssetsDir(without.path());
  Assets::Clear();
  {
    LogCapture log;
    EXPECT_EQ(AudioClip::Load("Sound/tone"), nullptr);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "Sound/tone"));
  }

  Paths::SetAssetsDir(withSound.path());
  Assets::Clear();
  // Clearing Assets does not drop decoded clips: back in the first folder, the same object
  // answers.
  EXPECT_EQ(AudioClip::Load("Sound/tone"), first);
  AudioClip::ClearCache();
  auto reloaded = AudioClip::Load("Sound/tone");
  ASSERT_NE(reloaded, nullptr);
  // The old clip is still held by first, so the new one cannot take its address and look equal.
  EXPECT_NE(reloaded, first);  // forgotten: read again

  Paths::SetAssetsDir(previous);
  Assets::Clear();
}

TEST_F(AudioSilentTest, PreloadedClipsAreTheClipsLoadGivesAndABrokenOneStillSaysWhy) {
  const std::filesystem::path previous = Paths::AssetsDir();
  storage_testing::TempDir assets;
  std::filesystem::create_directories(assets.path() / "Sound");
  for (const char* name : {"a", "b", "c", "d"})
    std::filesystem::copy_file(CROSSWAY_TEST_DATA "/beep.wav", assets.path() / "Sound" / (std::string(name) + ".wav"));
  std::filesystem::copy_file(CROSSWAY_TEST_DATA "/not_a_sound.wav", assets.path() / "Sound" / "broken.wav");
  Paths::SetAssetsDir(assets.path());
  Assets::Clear();
  // Empties the cache so that the clips below come from the preload.
  AudioClip::ClearCache();

  // The bad names stand between good ones, so a failure must not stop the clips after it.
  AudioClip::Preload({"Sound/a", "Sound/b", "Sound/broken", "Sound/c", "Sound/missing", "Sound/d"});
  // Asked for at once, in another order than the worker's: each comes whole, decoded once.
  for (const char* name : {"d", "a", "c", "b"}) {
    auto clip = AudioClip::Load(std::string("Sound/") + name);
    ASSERT_NE(clip, nullptr) << name;
    EXPECT_EQ(clip->name(), name);
    EXPECT_NEAR(clip->length(), 0.1f, 1e-3);
    EXPECT_EQ(AudioClip::Load(std::string("Sound/") + name), clip);
  }
  {
    // The capture opens after Preload, so the reason must be logged when Load asks for the clip.
    LogCapture log;
    EXPECT_EQ(AudioClip::Load("Sound/broken"), nullptr);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "broken.wav"));
    EXPECT_EQ(AudioClip::Load("Sound/missing"), nullptr);
    EXPECT_TRUE(log.ContainsSubstring(LogLevel::Error, "Sound/missing"));
  }
  // Forgetting the caches while decodes are still queued leaves nothing behind.
  AudioClip::ClearCache();
  AudioClip::Preload({"Sound/a", "Sound/b", "Sound/c"});
  AudioClip::ClearCache();
  EXPECT_NE(AudioClip::Load("Sound/c"), nullptr);

  Paths::SetAssetsDir(previous);
  Assets::Clear();
  AudioClip::ClearCache();
}

}  // namespace
