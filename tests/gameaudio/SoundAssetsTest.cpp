// The committed music and effects: present, decodable, loud enough, never clipping, and the loops
// join end to start without a jump.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace {

// Levels are in decibels relative to full scale, while the two steps are fractions of full scale
// and can be compared directly.
struct Stats {
  double peakDb = -200.0;
  double wrapJump = 0.0;  // |last - first|
  double p99Step = 0.0;   // a typical large step between neighbouring samples
};

Stats Measure(const engine::AudioClip& clip) {
  Stats s;
  const auto& d = clip.data();
  int peak = 0;
  for (int16_t v : d) peak = std::max(peak, std::abs(static_cast<int>(v)));
  // The floor of 1 keeps the logarithm finite: a silent or empty clip measures about -90.3 dB.
  s.peakDb = 20.0 * std::log10(std::max(peak, 1) / 32767.0);
  std::vector<int> steps;
  for (size_t i = 1; i < d.size(); ++i) steps.push_back(std::abs(d[i] - d[i - 1]));
  std::sort(steps.begin(), steps.end());
  // With 200 steps this picks index 198. The index stays below the size for any non-empty list; a
  // clip of one sample has no steps and gives 0.
  s.p99Step = steps.empty() ? 0 : steps[steps.size() * 99 / 100] / 32767.0;
  s.wrapJump = d.empty() ? 0 : std::abs(d.back() - d.front()) / 32767.0;
  return s;
}

TEST(SoundAssets, MusicLoopsAreLongQuieterThanEffectsAndSeamless) {
  for (const char* name : {"bgm1", "bgm2", "bgm3", "bgm4"}) {
    auto clip = engine::AudioClip::Load(std::string("Bgm/") + name);
    ASSERT_NE(clip, nullptr) << name;
    EXPECT_GE(clip->length(), 30.0f) << name;
    EXPECT_LE(clip->length(), 60.0f) << name;
    Stats s = Measure(*clip);
    // The ceiling lies under the -4 dB that effects such as coin and crash must exceed, so music
    // peaks below them.
    EXPECT_LT(s.peakDb, -4.5) << name;
    EXPECT_GT(s.peakDb, -9.0) << name;
    // When a loop repeats, its first sample follows its last. That jump passes if it is no larger
    // than the steps which already occur inside the track.
    EXPECT_LE(s.wrapJump, s.p99Step) << name;
  }
}

TEST(SoundAssets, EffectsAreShortCleanAndLoudEnough) {
  struct Effect {
    const char* name;
    float maxSeconds;
    double minPeakDb;
    bool loops;
  } effects[] = {
      {"coin", 0.4f, -4, false},       {"big_coin", 0.5f, -4, false},     {"chip", 0.4f, -4, false},
      {"key", 0.4f, -4, false},        {"button_click", 0.1f, -4, false}, {"draw_tick", 0.1f, -8, false},
      {"brake", 0.5f, -4, false},      {"crash", 0.6f, -4, false},        {"impact", 0.3f, -4, false},
      {"goal", 0.5f, -4, false},       {"victory", 2.0f, -10, false},     {"car_horn", 0.5f, -4, false},
      {"train_horn", 1.0f, -4, false}, {"crossing_bell", 1.0f, -4, false}, {"splash", 0.6f, -4, false},
      {"reward", 0.7f, -4, false},     {"box_open", 0.6f, -4, false},     {"praise", 0.5f, -4, false},
      {"engine_loop", 2.0f, -8, true}, {"train", 4.0f, -6, true},
  };
  for (const auto& e : effects) {
    auto clip = engine::AudioClip::Load(std::string("Sound/") + e.name);
    ASSERT_NE(clip, nullptr) << e.name;
    EXPECT_LE(clip->length(), e.maxSeconds) << e.name;
    // Rules out an empty or cut-off clip, which the upper limit alone would accept.
    EXPECT_GE(clip->length(), 0.04f) << e.name;
    Stats s = Measure(*clip);
    // About 0.84 of full scale, which leaves headroom when several effects are mixed.
    EXPECT_LT(s.peakDb, -1.5) << e.name;
    EXPECT_GT(s.peakDb, e.minPeakDb) << e.name;
    // A loop may begin and end at any level as long as the two ends meet, so the near-silence rule
    // is for one-shots only.
    if (e.loops) {
      EXPECT_LE(s.wrapJump, s.p99Step) << e.name;
    } else {
      // One-shots start and end near silence, so they never click (the encoder rings a little).
      EXPECT_LT(std::abs(clip->data().front()) / 32767.0, 0.04) << e.name;
      EXPECT_LT(std::abs(clip->data().back()) / 32767.0, 0.01) << e.name;
    }
  }
}

}  // namespace
