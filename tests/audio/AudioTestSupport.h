/*
 * Builds sine clips with known pitch and level, and measures level and pitch in interleaved stereo
 * output, so tests can compare sound by numbers.
 */
#pragma once
// Clips made in memory and level measurements of mixed output.

#include <cmath>
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace audio_test {

// Makes a mono 16-bit clip. Amplitude must stay within 1, or samples leave the 16-bit range.
inline std::shared_ptr<engine::AudioClip> Sine(float hz, float seconds, float amplitude = 0.5f, int rate = 44100) {
  std::vector<int16_t> s(static_cast<size_t>(seconds * rate));
  for (size_t i = 0; i < s.size(); ++i)
    s[i] = static_cast<int16_t>(std::lround(amplitude * 32767.0 * std::sin(2.0 * M_PI * hz * i / rate)));
  return engine::AudioClip::Create("sine" + std::to_string(static_cast<int>(hz)), std::move(s), 1, rate);
}

struct Levels {
  double left = 0.0;
  double right = 0.0;
  // Averages power, not amplitude: 0.3 and 0.4 give 0.354.
  double both() const { return std::sqrt((left * left + right * right) / 2.0); }
};

/// RMS of each channel of interleaved stereo samples.
inline Levels Rms(const std::vector<float>& stereo) {
  Levels l;
  size_t frames = stereo.size() / 2;
  // An empty capture counts as silence and avoids dividing by zero.
  if (frames == 0) return l;
  for (size_t i = 0; i < frames; ++i) {
    l.left += stereo[2 * i] * stereo[2 * i];
    l.right += stereo[2 * i + 1] * stereo[2 * i + 1];
  }
  l.left = std::sqrt(l.left / frames);
  l.right = std::sqrt(l.right / frames);
  return l;
}

/// Frequency of the left channel from its upward zero crossings.
inline double Frequency(const std::vector<float>& stereo, int rate) {
  size_t frames = stereo.size() / 2;
  int first = -1, last = -1, count = 0;
  for (size_t i = 1; i < frames; ++i) {
    if (stereo[2 * (i - 1)] < 0.0f && stereo[2 * i] >= 0.0f) {
      if (first < 0) first = static_cast<int>(i);
      last = static_cast<int>(i);
      ++count;
    }
  }
  // One crossing marks no full period, so 0 means no pitch found.
  if (count < 2) return 0.0;
  // Crossings at frames 100, 200 and 300 span two periods: 2 * 44100 / 200 = 441 Hz.
  return (count - 1) * static_cast<double>(rate) / (last - first);
}

}  // namespace audio_test
