/*
 * Lets a test listen to what the game plays without a sound device. Tone makes clips of known
 * length, Heard runs frames and returns what they mixed, and Rms turns that into a loudness to
 * compare. The manager and the switches are singletons that are made at their first use in a test.
 */
#pragma once
// A scene with a fresh preference store and a loopback audio output that mixes (and keeps)
// exactly the time of each frame.

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "game/audio/Config.h"
#include "game/audio/SoundManager.h"
#include "tests/persistence/PrefsFixture.h"

namespace gameaudio_test {

// Makes a mono sine that peaks at 12000, about 0.37 of full scale; 0.05 s gives 1102 samples.
inline std::shared_ptr<engine::AudioClip> Tone(const char* name, float seconds, float hz = 440.0f) {
  const int rate = 22050;
  std::vector<int16_t> s(static_cast<size_t>(seconds * rate));
  for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<int16_t>(12000.0 * std::sin(2.0 * M_PI * hz * i / rate));
  return engine::AudioClip::Create(name, std::move(s), 1, rate);
}

// Samples alternate left and right: 0 takes the even ones, 1 the odd ones, and the default of 2
// takes both. An empty list gives 0.
inline double Rms(const std::vector<float>& v, size_t channel = 2) {
  double sum = 0.0;
  size_t n = 0;
  for (size_t i = 0; i < v.size(); ++i) {
    if (channel < 2 && i % 2 != channel) continue;
    sum += v[i] * v[i];
    ++n;
  }
  return n ? std::sqrt(sum / n) : 0.0;
}

class SoundTest : public persistence_testing::PrefsTest {
 protected:
  SoundTest() {
    engine::AudioSystem::SetDefaultOptions({engine::AudioSystem::Output::Loopback, 44100, true});
    // The pause is static, so it is lifted in case an earlier test left it on.
    engine::AudioListener::setPause(false);
  }
  ~SoundTest() override { engine::AudioSystem::SetDefaultOptions({}); }

  Korvane::SoundManager* Manager() { return Korvane::SoundManager::Instance(); }
  Korvane::Config* Switches() { return Korvane::Config::Instance(); }
  engine::AudioSystem& Audio() { return world->system<engine::AudioSystem>(); }
  /// What the next n frames mix.
  std::vector<float> Heard(int frames) {
    Audio().ClearCapture();
    Frames(frames);
    return Audio().capturedSamples();
  }
};

}  // namespace gameaudio_test
