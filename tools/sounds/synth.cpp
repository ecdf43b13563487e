// The game's sound generator: every music loop and effect is synthesised here from oscillators,
// envelopes, filters and a seeded noise source, so the same build always makes the same sounds.
//
//   tools/sounds/make_sounds.sh            (builds this file and writes assets/Bgm, assets/Sound)
//   synth <assets dir> [name...]           (only the named sounds)
//
// Loops are rendered into a circular buffer: whatever rings past the end is mixed into the
// start, and filters run twice round the loop, so the last sample leads into the first.

#include <sndfile.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// Renders descriptions of notes and noise bursts into mono sample buffers and encodes them as Ogg
// Vorbis files. A sound function fills in Voice values, and Render runs each through an
// oscillator, an optional filter and an envelope, adding the result to a Buffer so that layers
// pile up. Levels are set at the end: one-shots pass through Finish, while loops get Normalize
// alone, because a fade or leading silence would break the seam. Within a sound the Rng is handed
// on by reference, so adding, removing or reordering calls that draw from it changes the random
// values that later calls receive. At the bottom, main maps names to songs and effect functions
// and writes the requested ones.
constexpr double kPi = 3.14159265358979323846;

// ---- Basics --------------------------------------------------------------------------------

struct Rng {
  // Xorshift generator. A state of zero would stay zero for good, which is why the constructor
  // replaces a zero seed with 1.
  uint32_t s;
  explicit Rng(uint32_t seed) : s(seed ? seed : 1) {}
  uint32_t Next() {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
  }
  // Dropping the low 8 bits leaves 24, which a float holds exactly, so the result lies in [0, 1)
  // and cannot round up to 1.
  float Uniform() { return (Next() >> 8) * (1.0f / 16777216.0f); }
  float Bipolar() { return Uniform() * 2.0f - 1.0f; }
  // The upper bound is excluded: Range(-2, 3) gives -2 to 2. hiExclusive must be greater than lo,
  // since an empty range would take a remainder by zero.
  int Range(int lo, int hiExclusive) { return lo + static_cast<int>(Next() % static_cast<uint32_t>(hiExclusive - lo)); }
};

// Equal-tempered pitch with 69 at 440 Hz: 81 gives 880 and 57 gives 220. Fractions are allowed, so
// glides and vibrato can work in semitones and convert last.
double Hz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// Mono samples at a fixed rate. The length is settled at construction, rounded to the nearest
// sample, and the loop flag decides what Add does with a position outside it.
struct Buffer {
  int rate = 22050;
  bool loop = false;
  std::vector<float> s;
  Buffer(int r, double seconds, bool looped) : rate(r), loop(looped), s(static_cast<size_t>(std::lround(seconds * r)), 0.0f) {}
  size_t size() const { return s.size(); }
  void Add(long i, float v) {
    const long n = static_cast<long>(s.size());
    if (loop) {
      // The double remainder also brings negative positions into range: with n = 100, i = -3 lands
      // on 97 and i = 250 on 50. A looping buffer therefore needs at least one sample.
      s[static_cast<size_t>(((i % n) + n) % n)] += v;
    } else if (i >= 0 && i < n) {
      s[static_cast<size_t>(i)] += v;
    }
  }
  // Adds sample for sample from the start and stops at the shorter buffer. It neither wraps nor
  // converts rates, so both buffers must share a rate.
  void Mix(const Buffer& other, float gain) {
    for (size_t i = 0; i < s.size() && i < other.s.size(); ++i) s[i] += other.s[i] * gain;
  }
};

enum class Wave { Sine, Square, Triangle, Saw, Noise };

// Band-limited steps keep square and saw waves from aliasing into whistles.
double PolyBlep(double t, double dt) {
  // Just after a jump the correction runs from -1 at t = 0 to 0 at t = dt. Just before one, the
  // other branch runs from 0 up to 1. Everywhere else it is zero, so only samples within one step
  // of a jump are altered.
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// Holds the phase, in cycles from 0 up to 1, between samples. Each voice needs its own oscillator,
// stepped once per sample in order, or its waveform would jump.
struct Osc {
  Wave wave = Wave::Square;
  double duty = 0.5;
  double phase = 0.0;
  double triState = 0.0;
  float Step(double freq, int rate, Rng& rng) {
    // The cap at half a cycle keeps the two correction zones in PolyBlep from overlapping. The
    // phase below still advances by the uncapped frequency.
    const double dt = std::min(freq / rate, 0.5);
    double v = 0.0;
    switch (wave) {
      case Wave::Sine: v = std::sin(2.0 * kPi * phase); break;
      case Wave::Saw: v = 2.0 * phase - 1.0 - PolyBlep(phase, dt); break;
      case Wave::Square:
      case Wave::Triangle: {
        double sq = phase < duty ? 1.0 : -1.0;
        sq += PolyBlep(phase, dt);
        // The second correction belongs to the falling edge, so the phase is shifted to read 0
        // exactly at duty. With duty 0.25, phase 0.25 gives fmod(1.0, 1.0) = 0, and the sample
        // becomes -1 + 1 = 0, halfway down the jump.
        sq -= PolyBlep(std::fmod(phase + 1.0 - duty, 1.0), dt);
        if (wave == Wave::Square) {
          v = sq;
        } else {
          // Integrated square, leaky so it cannot drift.
          triState = 0.999 * triState + 4.0 * dt * sq;
          // The factor 4 * dt sets the height: at duty 0.5 half a cycle lasts 0.5 / dt samples, so
          // the sum moves by about 2, the full span from -1 to 1, whatever the pitch.
          v = triState;
        }
        break;
      }
      // Noise takes one random value per sample and ignores the frequency. The other waves draw
      // nothing from rng.
      case Wave::Noise: v = rng.Bipolar(); break;
    }
    phase += freq / rate;
    phase -= std::floor(phase);
    return static_cast<float>(v);
  }
};

// State-variable filter (trapezoidal, stable at any cutoff); cutoff and resonance may change
// every sample.
struct Svf {
  // The two integrator states carry the filter's memory from one sample to the next. Sharing one
  // filter between voices would let one ring into the other.
  double ic1 = 0.0, ic2 = 0.0;
  enum Mode { Low, Band, High } mode = Low;
  float Step(float in, double cutoff, double q, int rate) {
    // The clamp keeps the tangent's argument below a quarter turn, where it would run to infinity.
    // At 22050 Hz the highest usable cutoff is about 9922 Hz.
    const double g = std::tan(kPi * std::clamp(cutoff, 10.0, rate * 0.45) / rate);
    const double k = 1.0 / std::max(q, 0.5);
    const double a1 = 1.0 / (1.0 + g * (g + k)), a2 = g * a1, a3 = g * a2;
    // Both outputs are worked out from the old states, which are updated only afterwards. Here v1
    // is the band output and v2 the low one; the high output is what remains of the input once
    // both are taken out.
    const double v3 = in - ic2;
    const double v1 = a1 * ic1 + a2 * v3;
    const double v2 = ic2 + a2 * ic1 + a3 * v3;
    ic1 = 2.0 * v1 - ic1;
    ic2 = 2.0 * v2 - ic2;
    switch (mode) {
      case Low: return static_cast<float>(v2);
      case Band: return static_cast<float>(v1);
      case High: return static_cast<float>(in - k * v1 - v2);
    }
    return 0.0f;
  }
};

// Times are in seconds and levels run from 0 to 1. A sustain of zero switches to strike behaviour,
// in which held and release have no effect: {0.001, 0.12, 0.0, 0.05} lasts 0.121 s for whatever
// hold is given.
struct Envelope {
  double attack = 0.005, decay = 0.08, sustain = 0.6, release = 0.05;
  // Level at time t of a note held for `held` seconds.
  double At(double t, double held) const {
    auto level = [&](double x) {
      if (x < attack) return x / attack;
      x -= attack;
      if (x < decay) return 1.0 - (1.0 - sustain) * (x / decay);
      return sustain;
    };
    // Without sustain a note is a strike: it rings through its decay however briefly it is held.
    if (sustain <= 0.0) return t < attack + decay ? level(t) : 0.0;
    if (t < held) return level(t);
    const double r = t - held;
    // Release starts from the level reached at the moment of letting go, so a note cut short in
    // its attack or decay does not jump. With the defaults and held = 0.1, the level is 0.6 at 0.1
    // s and 0.3 at 0.125 s. A release of zero ends the note at once without dividing by zero.
    return r < release ? level(held) * (1.0 - r / release) : 0.0;
  }
  // Must agree with At about where the note ends, because Render uses it both as the sample count
  // and as the time scale for glides and sweeps.
  double Length(double held) const { return sustain <= 0.0 ? attack + decay : held + release; }
};

// One sounding event: a pitch (gliding from `midi` to `midiEnd`), a wave, an envelope and an
// optional filter sweep.
struct Voice {
  double start = 0.0;
  double held = 0.1;
  double midi = 60.0;
  double midiEnd = -1.0;  // < 0: no glide
  // Exponent on the elapsed fraction of the note. Below 1 most of the glide happens early, above 1
  // late.
  double glideCurve = 1.0;
  Wave wave = Wave::Square;
  double duty = 0.5;
  float gain = 0.3f;
  Envelope env;
  double vibratoDepth = 0.0;  // semitones
  double vibratoRate = 5.5;
  bool filter = false;
  Svf::Mode filterMode = Svf::Low;
  // A cutoffEnd of zero or less keeps the cutoff constant. Resonance rises with q, and values
  // under 0.5 act as 0.5.
  double cutoff = 4000.0, cutoffEnd = -1.0, q = 0.7;
  // Any value above zero replaces the pitch entirely, so midi, glide and vibrato are then ignored.
  double fixedHz = 0.0;  // noise and fixed-pitch voices
};

// Adds one voice to the buffer with a new oscillator and filter, so voices share nothing but rng.
// Samples past the end wrap in a loop and are dropped in a one-shot, so an effect's buffer must be
// long enough for its last note's start, hold and release.
void Render(Buffer& b, const Voice& v, Rng& rng) {
  Osc osc;
  osc.wave = v.wave;
  osc.duty = v.duty;
  Svf svf;
  svf.mode = v.filterMode;
  const long first = std::lround(v.start * b.rate);
  const double length = v.env.Length(v.held);
  const long n = std::lround(length * b.rate);
  for (long i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / b.rate;
    // Fraction of the whole note, release included, so a glide or sweep reaches its end value only
    // as the sound dies away. A zero length gives no samples, and this division is not reached.
    const double x = std::clamp(t / length, 0.0, 1.0);
    double m = v.midi;
    if (v.midiEnd >= 0.0) m = v.midi + (v.midiEnd - v.midi) * std::pow(x, v.glideCurve);
    // Vibrato fades in over the first eighth of a second, so the attack is heard at the written
    // pitch.
    if (v.vibratoDepth > 0.0) m += v.vibratoDepth * std::sin(2.0 * kPi * v.vibratoRate * t) * std::min(1.0, t * 8.0);
    const double freq = v.fixedHz > 0.0 ? v.fixedHz : Hz(m);
    float s = osc.Step(freq, b.rate, rng);
    if (v.filter) {
      // The sweep moves by equal ratios, as hearing does: from 7000 to 400 Hz the halfway point is
      // about 1673 Hz, not 3700.
      const double c = v.cutoffEnd > 0.0 ? v.cutoff * std::pow(v.cutoffEnd / v.cutoff, x) : v.cutoff;
      s = svf.Step(s, c, v.q, b.rate);
    }
    b.Add(first + i, static_cast<float>(s * v.gain * v.env.At(t, v.held)));
  }
}

// Scales up as well as down to put the largest sample at peakDb below full scale; -6 dB is about
// 0.5. Gains chosen earlier therefore only set the balance between layers. A silent buffer is left
// alone, which avoids dividing by zero.
void Normalize(Buffer& b, double peakDb) {
  float peak = 0.0f;
  for (float x : b.s) peak = std::max(peak, std::fabs(x));
  if (peak <= 0.0f) return;
  const float g = static_cast<float>(std::pow(10.0, peakDb / 20.0) / peak);
  for (float& x : b.s) x *= g;
}

// Short fades so one-shot effects start and end on silence.
void Fade(Buffer& b, double inSeconds, double outSeconds) {
  const size_t in = static_cast<size_t>(inSeconds * b.rate), out = static_cast<size_t>(outSeconds * b.rate);
  // The outermost sample at either end is multiplied by zero. A fade shorter than one sample gives
  // a count of zero and the loop does nothing.
  for (size_t i = 0; i < in && i < b.size(); ++i) b.s[i] *= static_cast<float>(i) / in;
  for (size_t i = 0; i < out && i < b.size(); ++i) b.s[b.size() - 1 - i] *= static_cast<float>(i) / out;
}

// A circular echo: repeats of the whole buffer shifted by `delay`, decaying by `feedback`.
void Echo(Buffer& b, double delay, float feedback, int repeats) {
  // Repeats are taken from a copy, otherwise samples already echoed would be echoed again in the
  // same pass. With feedback 0.3 and three repeats the copies have gains 0.3, 0.09 and 0.027.
  Buffer dry = b;
  const long d = std::lround(delay * b.rate);
  float g = feedback;
  for (int k = 1; k <= repeats; ++k, g *= feedback)
    for (size_t i = 0; i < dry.size(); ++i) b.Add(static_cast<long>(i) + d * k, dry.s[i] * g);
}

// Filtered noise that loops: the filter runs over two laps of a periodic noise sequence.
void LoopedNoise(Buffer& b, float gain, double cutoff, double q, Svf::Mode mode, uint32_t seed,
                 const std::function<double(double)>& amp) {
  Rng rng(seed);
  std::vector<float> noise(b.size());
  // The noise is stored so that both laps see the same input.
  for (float& x : noise) x = rng.Bipolar();
  Svf svf;
  svf.mode = mode;
  for (int lap = 0; lap < 2; ++lap)
    for (size_t i = 0; i < b.size(); ++i) {
      float s = svf.Step(noise[i], cutoff, q, b.rate);
      // The first lap only settles the filter and its output is discarded. The second begins in
      // the state left by the end of the loop, so the seam is continuous. The amp curve must also
      // complete whole cycles within the buffer, or the level jumps there.
      if (lap == 1) b.s[i] += s * gain * static_cast<float>(amp(static_cast<double>(i) / b.rate));
    }
}

// ---- Drums ---------------------------------------------------------------------------------

void Kick(Buffer& b, double t, float gain, Rng& rng) {
  Voice v;
  v.start = t;
  v.held = 0.02;
  v.wave = Wave::Sine;
  v.midi = 52.0;  // 165 Hz falling to 45 Hz
  v.midiEnd = 29.5;
  // The drop is front-loaded: a tenth of the way in, about 12 ms, 0.1 to the power 0.35 is 0.45,
  // so the pitch has already fallen some 10 of its 22.5 semitones.
  v.glideCurve = 0.35;
  v.gain = gain;
  v.env = {0.001, 0.12, 0.0, 0.05};
  Render(b, v, rng);
}

void Snare(Buffer& b, double t, float gain, Rng& rng) {
  // A short pitched body of 81 ms lies under a longer high-passed noise of 131 ms. Both start
  // together and scale with the same gain, so their balance holds at every loudness.
  Voice tone;
  tone.start = t;
  tone.held = 0.01;
  tone.wave = Wave::Triangle;
  tone.midi = 55.0;
  tone.midiEnd = 50.0;
  tone.gain = gain * 0.6f;
  tone.env = {0.001, 0.08, 0.0, 0.02};
  Render(b, tone, rng);
  Voice noise;
  noise.start = t;
  noise.held = 0.01;
  noise.wave = Wave::Noise;
  noise.fixedHz = 1.0;
  noise.gain = gain * 0.7f;
  noise.env = {0.001, 0.13, 0.0, 0.03};
  noise.filter = true;
  noise.filterMode = Svf::High;
  noise.cutoff = 1800.0;
  Render(b, noise, rng);
}

void Hat(Buffer& b, double t, float gain, double decay, Rng& rng) {
  Voice v;
  v.start = t;
  v.held = 0.002;
  v.wave = Wave::Noise;
  v.fixedHz = 1.0;
  v.gain = gain;
  // Decay sets the length of the strike, and callers use it to choose between a tight hat (0.03)
  // and a more open one (0.09).
  v.env = {0.001, decay, 0.0, 0.01};
  v.filter = true;
  v.filterMode = Svf::High;
  v.cutoff = 7000.0;
  Render(b, v, rng);
}

// ---- Music ---------------------------------------------------------------------------------

const int kMajor[7] = {0, 2, 4, 5, 7, 9, 11};

// Pitch of a scale degree (may be negative or above 6) in the key.
double Degree(int root, int degree) {
  // Division rounds down rather than toward zero, so d stays within 0 to 6. Degree -1 gives octave
  // -1 and d = 6, which is root - 12 + 11, one semitone below the tonic; degree 7 gives the tonic
  // an octave up.
  int octave = degree >= 0 ? degree / 7 : -((-degree + 6) / 7);
  int d = degree - octave * 7;
  return root + 12 * octave + kMajor[d];
}

// Values are listed in this order in the table in main, so a field moved or inserted here must be
// moved there too. The form may use only A and B, the sections MakeSong composes. Each letter
// stands for four bars, and the progression runs on across sections.
struct Song {
  std::string name;
  double bpm;
  int root;                       // midi of the key's tonic (melody octave)
  std::vector<int> progression;   // chord degree per bar, repeated
  std::string form;               // sections of four bars: A, B
  Wave lead;
  double leadDuty;
  Wave arp;
  int drums;                      // 0 soft, 1 four on the floor, 2 backbeat with syncopated kick
  bool arp16;                     // arpeggio in sixteenths (else eighths)
  uint32_t seed;
  double leadGain;
};

struct Step {
  int at;      // eighth within the bar
  int len;     // eighths
  int degree;  // scale steps above the chord root
};

// A one-bar figure of steps built on chord tones on the strong eighths.
std::vector<Step> Motif(Rng& rng, bool cadence) {
  static const std::vector<std::vector<int>> rhythms = {
      {2, 1, 1, 2, 2}, {1, 1, 2, 1, 1, 2}, {3, 1, 2, 2}, {2, 2, 1, 1, 2}, {1, 1, 1, 1, 2, 2}, {2, 1, 1, 4},
  };
  std::vector<Step> out;
  if (cadence) {
    // The closing bar is fixed: it steps down through 2 and 1 to the chord root, which is held for
    // the last five eighths. It draws nothing from rng.
    out.push_back({0, 2, 2});
    out.push_back({2, 1, 1});
    out.push_back({3, 5, 0});
    return out;
  }
  const auto& r = rhythms[rng.Range(0, static_cast<int>(rhythms.size()))];
  int at = 0;
  int degree = std::array<int, 3>{0, 2, 4}[rng.Range(0, 3)];
  for (size_t i = 0; i < r.size() && at < 8; ++i) {
    int len = std::min(r[i], 8 - at);
    out.push_back({at, len, degree});
    at += r[i];
    // Strong eighths land on chord tones, the others step through the scale.
    int next = degree + rng.Range(-2, 3);
    // By now at is the start of the next note, so its position decides. Even eighths replace the
    // scale step with a chord tone or the octave; odd ones keep the step of up to two degrees
    // either way, and the clamp holds it between -1 and 7.
    if (at % 2 == 0) next = std::array<int, 4>{0, 2, 4, 7}[rng.Range(0, 4)];
    degree = std::clamp(next, -1, 7);
  }
  return out;
}

Buffer MakeSong(const Song& song, int rate) {
  const double beat = 60.0 / song.bpm;
  const double bar = beat * 4.0;
  const int bars = static_cast<int>(song.form.size()) * 4;
  // The length is a whole number of bars, so the wrapped tails land on the beat. At 120 bpm a bar
  // is 2 s, and a four-letter form makes 16 bars or 32 s.
  Buffer mix(rate, bar * bars, true);
  // The melody has its own buffer so that the echo below touches only the melody.
  Buffer lead(rate, bar * bars, true);
  Rng rng(song.seed);

  std::map<char, std::vector<std::vector<Step>>> sections;
  for (char s : std::string("AB")) {
    auto m1 = Motif(rng, false), m2 = Motif(rng, false), m3 = Motif(rng, false);
    // Sections are composed before anything is rendered, so each return of a letter replays the
    // same tune. The first figure comes back in the third bar, and A ends on the cadence while B
    // stays open.
    sections[s] = {m1, m2, m1, s == 'A' ? Motif(rng, true) : m3};
  }

  for (int b = 0; b < bars; ++b) {
    const double t0 = b * bar;
    const int chord = song.progression[b % song.progression.size()];
    const char section = song.form[b / 4];
    const bool lastBar = b == bars - 1;

    // Melody.
    const auto& motif = sections[section][b % 4];
    for (const Step& st : motif) {
      Voice v;
      v.start = t0 + st.at * beat / 2.0;
      // Notes sound for 85 percent of their written length, which leaves a small gap before
      // repeated pitches.
      v.held = st.len * beat / 2.0 * 0.85;
      // Chord and step are added as scale degrees, so a figure follows the harmony and stays in
      // key. With root 72, chord 4 and step 2, degree 6 gives 83.
      v.midi = Degree(song.root, chord + st.degree);
      v.wave = song.lead;
      v.duty = song.leadDuty;
      v.gain = static_cast<float>(song.leadGain);
      v.env = {0.004, 0.12, 0.55, 0.06};
      v.vibratoDepth = st.len >= 3 ? 0.15 : 0.0;
      v.filter = true;
      v.cutoff = 3200.0;
      Render(lead, v, rng);
    }

    // Bass: root and fifth in a bouncing eighth pattern.
    static const int bassSteps[8] = {0, 0, 7, 0, 0, 7, 4, 7};
    for (int e = 0; e < 8; ++e) {
      // The soft style plays only every other eighth and holds it for 1.6 eighths, turning the
      // bounce into root, fifth, root, octave.
      if (song.drums == 0 && e % 2 == 1) continue;
      Voice v;
      v.start = t0 + e * beat / 2.0;
      v.held = beat / 2.0 * (song.drums == 0 ? 1.6 : 0.6);
      // The table entries are codes, not intervals: 7 adds a fifth and 4 adds an octave. Both are
      // fixed semitone offsets from the chord root, two octaves below the melody.
      v.midi = Degree(song.root - 24, chord) + (bassSteps[e] == 7 ? 7 : bassSteps[e] == 4 ? 12 : 0);
      v.wave = Wave::Triangle;
      v.gain = 0.55f;
      v.env = {0.003, 0.1, 0.7, 0.04};
      Render(mix, v, rng);
    }

    // Chord arpeggio.
    const int steps = song.arp16 ? 16 : 8;
    static const int arpOrder[4] = {0, 2, 4, 2};
    for (int e = 0; e < steps; ++e) {
      Voice v;
      v.start = t0 + e * bar / steps;
      v.held = bar / steps * 0.5;
      // Each group of four steps plays the chord up and back. Every second group is raised by
      // seven scale degrees, which is one octave.
      v.midi = Degree(song.root - 12, chord + arpOrder[e % 4] + (e / 4 % 2 ? 7 : 0));
      v.wave = song.arp;
      v.duty = 0.25;
      v.gain = song.drums == 0 ? 0.12f : 0.09f;
      v.env = {0.002, 0.06, 0.3, 0.05};
      v.filter = true;
      v.cutoff = 2500.0;
      Render(mix, v, rng);
    }
    if (song.drums == 0) {
      // A soft pad holds the chord under the calm tune.
      for (int k : {0, 2, 4}) {
        Voice v;
        v.start = t0;
        v.held = bar * 0.9;
        v.midi = Degree(song.root - 12, chord + k);
        v.wave = Wave::Triangle;
        v.gain = 0.07f;
        // The slow attack and release blend neighbouring chords. At 110 bpm a bar is 2.18 s and
        // the pad ends at 2.26 s, so it overlaps the next bar by about 80 ms, and the last bar's
        // overlap wraps into the first.
        v.env = {0.25, 0.3, 0.8, 0.3};
        v.vibratoDepth = 0.08;
        v.vibratoRate = 4.0;
        Render(mix, v, rng);
      }
    }

    // Drums.
    for (int s16 = 0; s16 < 16; ++s16) {
      const double t = t0 + s16 * beat / 4.0;
      // The fill covers the last beat of the song and grows louder with each hit, leading back to
      // the loop's start. In style 1 the added snare gains are 0.2, 0.26, 0.32 and 0.38.
      const bool fill = lastBar && s16 >= 12;
      switch (song.drums) {
        case 0:
          if (s16 == 0 || s16 == 8) Kick(mix, t, 0.45f, rng);
          if (s16 % 2 == 0) Hat(mix, t, s16 % 4 == 2 ? 0.08f : 0.04f, 0.03, rng);
          if (fill && s16 % 2 == 0) Snare(mix, t, 0.15f + 0.03f * (s16 - 12), rng);
          break;
        case 1:
          if (s16 % 4 == 0) Kick(mix, t, 0.8f, rng);
          if (s16 == 4 || s16 == 12) Snare(mix, t, 0.45f, rng);
          if (s16 % 4 == 2) Hat(mix, t, 0.16f, 0.09, rng);
          else if (s16 % 2 == 0) Hat(mix, t, 0.08f, 0.03, rng);
          if (fill) Snare(mix, t, 0.2f + 0.06f * (s16 - 12), rng);
          break;
        default:
          if (s16 == 0 || s16 == 6 || s16 == 8 || s16 == 11) Kick(mix, t, 0.8f, rng);
          if (s16 == 4 || s16 == 12) Snare(mix, t, 0.5f, rng);
          Hat(mix, t, s16 % 2 ? 0.05f : 0.1f, 0.03, rng);
          if (fill) Snare(mix, t, 0.2f + 0.07f * (s16 - 12), rng);
          break;
      }
    }
  }
  // The echo is three sixteenths late, so repeats fall between the beats. It has to run before the
  // melody joins the mix, and levelling comes last because every layer adds to the peak.
  Echo(lead, beat * 0.75, 0.3f, 3);
  mix.Mix(lead, 1.0f);
  Normalize(mix, -6.0);
  return mix;
}

// ---- Effects -------------------------------------------------------------------------------

constexpr int kFx = 22050;

// Fields not passed in keep the Voice defaults: duty 0.5 and no glide, vibrato or filter. Callers
// change them on the returned copy before rendering.
Voice Tone(double start, double held, double midi, Wave w, float gain, Envelope env) {
  Voice v;
  v.start = start;
  v.held = held;
  v.midi = midi;
  v.wave = w;
  v.gain = gain;
  v.env = env;
  return v;
}

Voice NoiseBurst(double start, double held, float gain, Envelope env, Svf::Mode mode, double cutoff,
                 double cutoffEnd, double q) {
  Voice v;
  v.start = start;
  v.held = held;
  v.wave = Wave::Noise;
  // Noise has no pitch; a value above zero merely skips the pitch calculation in Render.
  v.fixedHz = 1.0;
  v.gain = gain;
  v.env = env;
  v.filter = true;
  v.filterMode = mode;
  v.cutoff = cutoff;
  v.cutoffEnd = cutoffEnd;
  v.q = q;
  return v;
}

Buffer Finish(Buffer b, double peakDb = -3.0) {
  Normalize(b, peakDb);
  // The fade must come before the silence is inserted: at 22050 Hz it spans 22 samples and the
  // silence 88, so in the other order the fade-in would miss the attack altogether.
  Fade(b, 0.001, 0.01);
  // A few milliseconds of silence in front keep the encoder's ringing before the attack low.
  b.s.insert(b.s.begin(), static_cast<size_t>(0.004 * b.rate), 0.0f);
  return b;
}

Buffer Coin() {
  Buffer b(kFx, 0.22, false);
  Rng r(11);
  Voice a = Tone(0.0, 0.05, 83, Wave::Square, 0.3f, {0.001, 0.04, 0.6, 0.01});
  a.duty = 0.5;
  Render(b, a, r);
  // The second note is a fourth higher and starts 5 ms before the first has died away, so the two
  // join without a gap.
  Voice c = Tone(0.055, 0.08, 88, Wave::Square, 0.3f, {0.001, 0.12, 0.3, 0.06});
  c.duty = 0.5;
  Render(b, c, r);
  return Finish(b);
}

Buffer BigCoin() {
  Buffer b(kFx, 0.40, false);
  Rng r(12);
  const int notes[] = {79, 83, 86, 91, 95};
  for (int i = 0; i < 5; ++i) {
    Voice v = Tone(i * 0.045, 0.05, notes[i], Wave::Square, 0.25f, {0.001, 0.05, 0.5, 0.08});
    v.duty = 0.25;
    Render(b, v, r);
  }
  Voice sparkle = Tone(0.2, 0.05, 100, Wave::Triangle, 0.2f, {0.001, 0.1, 0.2, 0.08});
  sparkle.vibratoDepth = 0.5;
  sparkle.vibratoRate = 18.0;
  Render(b, sparkle, r);
  return Finish(b);
}

Buffer Chip() {
  Buffer b(kFx, 0.25, false);
  Rng r(13);
  Voice glide = Tone(0.0, 0.12, 76, Wave::Triangle, 0.4f, {0.002, 0.05, 0.7, 0.08});
  glide.midiEnd = 96;
  glide.glideCurve = 0.6;
  Render(b, glide, r);
  Voice ping = Tone(0.09, 0.04, 96, Wave::Sine, 0.25f, {0.001, 0.1, 0.2, 0.05});
  Render(b, ping, r);
  return Finish(b);
}

Buffer Key() {
  Buffer b(kFx, 0.32, false);
  Rng r(14);
  const int notes[] = {84, 91, 96};
  for (int i = 0; i < 3; ++i) {
    Render(b, Tone(i * 0.06, 0.03, notes[i], Wave::Sine, 0.35f, {0.001, 0.15, 0.1, 0.08}), r);
    // The overtone lies a tenth of a semitone above a true octave and has no sustain, so it
    // colours the strike and is gone before the main note.
    Render(b, Tone(i * 0.06, 0.03, notes[i] + 12 + 0.1, Wave::Sine, 0.12f, {0.001, 0.08, 0.0, 0.03}), r);
  }
  return Finish(b);
}

Buffer Click() {
  Buffer b(kFx, 0.06, false);
  Rng r(15);
  Render(b, Tone(0.0, 0.005, 86, Wave::Sine, 0.5f, {0.0005, 0.03, 0.0, 0.01}), r);
  Render(b, NoiseBurst(0.0, 0.002, 0.25f, {0.0005, 0.008, 0.0, 0.004}, Svf::Band, 3000, -1, 2), r);
  return Finish(b);
}

Buffer DrawTick() {
  Buffer b(kFx, 0.05, false);
  Rng r(16);
  Voice wood = Tone(0.0, 0.003, 91, Wave::Triangle, 0.5f, {0.0005, 0.025, 0.0, 0.01});
  wood.midiEnd = 86;
  Render(b, wood, r);
  return Finish(b, -6.0);
}

Buffer Brake() {
  Buffer b(kFx, 0.42, false);
  Rng r(17);
  // A tyre squeal: a wavering resonant band of noise over a rough tone.
  Render(b, NoiseBurst(0.0, 0.32, 0.8f, {0.02, 0.1, 0.8, 0.08}, Svf::Band, 2400, 1900, 14), r);
  Voice squeal = Tone(0.0, 0.32, 94, Wave::Triangle, 0.12f, {0.02, 0.1, 0.7, 0.08});
  squeal.midiEnd = 91;
  squeal.vibratoDepth = 0.6;
  squeal.vibratoRate = 23.0;
  Render(b, squeal, r);
  return Finish(b);
}

Buffer Crash() {
  Buffer b(kFx, 0.5, false);
  Rng r(18);
  Render(b, NoiseBurst(0.0, 0.05, 0.9f, {0.001, 0.3, 0.0, 0.1}, Svf::Low, 7000, 400, 0.8), r);
  Voice thump = Tone(0.0, 0.02, 40, Wave::Sine, 0.9f, {0.001, 0.2, 0.0, 0.05});
  thump.midiEnd = 24;
  Render(b, thump, r);
  // Bits of glass and metal bouncing away.
  for (int i = 0; i < 7; ++i) {
    // Seven pieces start roughly 45 ms apart, each delayed by up to 20 ms more. The noise burst
    // above draws from the same generator first, so changing its length also changes these times
    // and pitches.
    double t = 0.05 + i * 0.045 + r.Uniform() * 0.02;
    Render(b, Tone(t, 0.005, 88 + r.Range(0, 12), Wave::Sine, 0.12f * (1.0f - i / 9.0f), {0.001, 0.04, 0.0, 0.02}), r);
  }
  return Finish(b);
}

Buffer Impact() {
  Buffer b(kFx, 0.18, false);
  Rng r(19);
  Voice thud = Tone(0.0, 0.01, 45, Wave::Sine, 0.9f, {0.001, 0.1, 0.0, 0.04});
  thud.midiEnd = 30;
  Render(b, thud, r);
  Render(b, NoiseBurst(0.0, 0.01, 0.5f, {0.001, 0.05, 0.0, 0.02}, Svf::Low, 3000, 500, 0.8), r);
  return Finish(b);
}

Buffer Fanfare(const std::vector<std::pair<double, int>>& notes, double length, double noteHeld, uint32_t seed,
               double peakDb) {
  Buffer b(kFx, length, false);
  Rng r(seed);
  for (auto [t, midi] : notes) {
    Voice lead = Tone(t, noteHeld, midi, Wave::Square, 0.25f, {0.003, 0.08, 0.6, 0.08});
    lead.duty = 0.5;
    lead.filter = true;
    lead.cutoff = 4000;
    Render(b, lead, r);
    // Each note is doubled an octave lower to give the square wave some body. Pairs in the list
    // are a start in seconds and a pitch.
    Render(b, Tone(t, noteHeld, midi - 12, Wave::Triangle, 0.3f, {0.003, 0.08, 0.6, 0.08}), r);
  }
  return Finish(b, peakDb);
}

Buffer Goal() {
  return Fanfare({{0.0, 72}, {0.07, 76}, {0.14, 79}, {0.21, 84}}, 0.42, 0.06, 20, -3.0);
}

Buffer Victory() {
  Buffer b = Fanfare({{0.0, 72}, {0.12, 72}, {0.24, 72}, {0.36, 76}, {0.6, 74}, {0.72, 77}, {0.84, 81}},
                     1.6, 0.09, 21, -3.0);
  Rng r(22);
  // The tail is built apart because the fanfare comes back already levelled to -3 dB. Its 0.6 mix
  // is therefore measured against a finished melody, and the sum has to be levelled again.
  Buffer tail(kFx, 1.6, false);
  // The last chord rings out with a trill on top.
  for (int m : {72, 76, 79, 84}) {
    Voice v = Tone(1.0, 0.35, m, Wave::Square, 0.12f, {0.005, 0.1, 0.7, 0.2});
    v.duty = 0.25;
    v.vibratoDepth = 0.2;
    Render(tail, v, r);
  }
  Kick(tail, 1.0, 0.6f, r);
  b.Mix(tail, 0.6f);
  // Played at double volume at the goal, so it is made quieter than the others.
  return Finish(b, -9.0);
}

Buffer CarHorn() {
  Buffer b(kFx, 0.36, false);
  Rng r(23);
  // The two pitches are 3.9 semitones apart, slightly narrower than a major third, which gives the
  // horn its rough edge.
  for (double m : {67.0, 70.9}) {
    Voice v = Tone(0.0, 0.28, m, Wave::Square, 0.3f, {0.01, 0.05, 0.85, 0.05});
    v.duty = 0.4;
    v.filter = true;
    v.cutoff = 1600;
    Render(b, v, r);
  }
  return Finish(b);
}

Buffer TrainHorn() {
  Buffer b(kFx, 0.9, false);
  Rng r(24);
  for (double m : {57.0, 61.0, 64.0}) {
    Voice v = Tone(0.0, 0.7, m, Wave::Saw, 0.22f, {0.04, 0.1, 0.85, 0.15});
    v.filter = true;
    v.cutoff = 1200;
    v.vibratoDepth = 0.05;
    Render(b, v, r);
  }
  return Finish(b);
}

Buffer CrossingBell() {
  Buffer b(kFx, 0.8, false);
  Rng r(25);
  // Two strikes of a small bell: inharmonic partials that decay at different rates.
  for (double t : {0.0, 0.4}) {
    const double base = Hz(86);
    const std::pair<double, float> partials[] = {{1.0, 0.5f}, {2.76, 0.25f}, {5.4, 0.12f}, {0.5, 0.15f}};
    for (auto [ratio, g] : partials) {
      // Higher partials die sooner: ratio 5.4 decays in about 0.11 s and ratio 0.5 in 0.69 s. The
      // low one is still sounding at the second strike, whose own low partial reaches the end of
      // the buffer and is closed by the fade in Finish.
      Voice v = Tone(t, 0.002, 0, Wave::Sine, g, {0.0005, 0.32 / ratio + 0.05, 0.0, 0.02});
      v.fixedHz = base * ratio;
      Render(b, v, r);
    }
  }
  return Finish(b);
}

Buffer Splash() {
  Buffer b(kFx, 0.5, false);
  Rng r(26);
  Render(b, NoiseBurst(0.0, 0.05, 0.9f, {0.005, 0.35, 0.0, 0.05}, Svf::Band, 2500, 500, 1.5), r);
  for (int i = 0; i < 6; ++i) {
    double t = 0.08 + i * 0.05 + r.Uniform() * 0.02;
    Voice bubble = Tone(t, 0.01, 74 + r.Range(0, 8), Wave::Sine, 0.2f, {0.002, 0.04, 0.0, 0.01});
    // The glide is set after the random pitch is known, so each bubble rises by the same seven
    // semitones.
    bubble.midiEnd = bubble.midi + 7;
    Render(b, bubble, r);
  }
  return Finish(b);
}

Buffer Reward() {
  Buffer b(kFx, 0.6, false);
  Rng r(27);
  const int notes[] = {72, 76, 79, 84, 88, 91};
  for (int i = 0; i < 6; ++i) {
    Voice v = Tone(i * 0.05, 0.05, notes[i], Wave::Triangle, 0.35f, {0.001, 0.1, 0.4, 0.12});
    Render(b, v, r);
    Voice shimmer = Tone(i * 0.05 + 0.01, 0.03, notes[i] + 24, Wave::Sine, 0.08f, {0.001, 0.05, 0.0, 0.05});
    Render(b, shimmer, r);
  }
  return Finish(b);
}

Buffer TaskClaim() {
  Buffer b(kFx, 0.42, false);
  Rng r(29);
  // A soft stamp, then a rising fifth with a bell on top: a task paid out.
  Render(b, NoiseBurst(0.0, 0.02, 0.35f, {0.001, 0.04, 0.0, 0.03}, Svf::Low, 900, 300, 1.0), r);
  Render(b, Tone(0.0, 0.05, 67, Wave::Square, 0.22f, {0.001, 0.06, 0.3, 0.06}), r);
  Render(b, Tone(0.08, 0.12, 74, Wave::Triangle, 0.38f, {0.002, 0.08, 0.5, 0.16}), r);
  Render(b, Tone(0.08, 0.04, 98, Wave::Sine, 0.12f, {0.001, 0.12, 0.0, 0.08}), r);
  return Finish(b);
}

Buffer BoxOpen() {
  Buffer b(kFx, 0.5, false);
  Rng r(28);
  // A whoosh rising into a bright chord.
  Render(b, NoiseBurst(0.0, 0.18, 0.5f, {0.12, 0.05, 0.6, 0.05}, Svf::Band, 500, 4000, 2.0), r);
  for (int m : {79, 83, 86}) Render(b, Tone(0.2, 0.1, m, Wave::Triangle, 0.3f, {0.002, 0.1, 0.4, 0.15}), r);
  // This ping sits on top of the chord, which enters at 0.2 s while the whoosh is in its release,
  // so the one hands over to the other.
  Render(b, Tone(0.22, 0.02, 98, Wave::Sine, 0.12f, {0.001, 0.12, 0.0, 0.05}), r);
  return Finish(b);
}

Buffer Praise() {
  Buffer b(kFx, 0.4, false);
  Rng r(29);
  Voice a = Tone(0.0, 0.06, 79, Wave::Square, 0.25f, {0.002, 0.05, 0.6, 0.03});
  a.duty = 0.25;
  Render(b, a, r);
  Voice c = Tone(0.08, 0.2, 84, Wave::Square, 0.25f, {0.002, 0.08, 0.6, 0.08});
  c.duty = 0.25;
  c.vibratoDepth = 0.3;
  c.vibratoRate = 9.0;
  Render(b, c, r);
  Render(b, Tone(0.08, 0.2, 72, Wave::Triangle, 0.3f, {0.002, 0.08, 0.6, 0.08}), r);
  return Finish(b);
}

// One second of a soft motor hum: every component fits a whole number of cycles, so it loops.
Buffer EngineLoop() {
  Buffer b(kFx, 1.0, true);
  Rng r(30);
  Buffer body(kFx, 1.0, true);
  Osc saw{Wave::Saw};
  Osc sub{Wave::Sine};
  Svf svf;
  // Over one second the 60 Hz saw, the 30 Hz sine and the 8 Hz throb all return to their starting
  // phase. The oscillators run on through both laps and only the second is kept, once the filter
  // has settled. A new length or frequency must keep the cycle counts whole.
  for (int lap = 0; lap < 2; ++lap)
    for (size_t i = 0; i < body.size(); ++i) {
      const double t = static_cast<double>(i) / kFx;
      const double throb = 1.0 + 0.25 * std::sin(2.0 * kPi * 8.0 * t);  // 8 Hz firing throb
      float s = svf.Step(saw.Step(60.0, kFx, r), 420.0, 0.9, kFx) * 0.6f + sub.Step(30.0, kFx, r) * 0.4f;
      if (lap == 1) body.s[i] = static_cast<float>(s * throb);
    }
  b.Mix(body, 1.0f);
  LoopedNoise(b, 0.08f, 300.0, 0.7, Svf::Low, 31, [](double t) { return 1.0 + 0.3 * std::sin(2.0 * kPi * 8.0 * t); });
  Normalize(b, -6.0);
  return b;
}

// Three seconds of a train passing: a rumble and the click-clack of rail joints, looped.
Buffer TrainLoop() {
  Buffer b(kFx, 3.0, true);
  Rng r(32);
  LoopedNoise(b, 0.7f, 180.0, 0.8, Svf::Low, 33, [](double t) { return 0.8 + 0.2 * std::sin(2.0 * kPi * t); });
  LoopedNoise(b, 0.12f, 1500.0, 1.0, Svf::Band, 34, [](double) { return 1.0; });
  for (int bogie = 0; bogie < 6; ++bogie) {
    // Six pairs half a second apart fill the three seconds exactly, so the rhythm carries on
    // across the seam. The two knocks of a pair are 0.11 s apart.
    const double t = bogie * 0.5;
    for (double d : {0.0, 0.11}) {
      Render(b, NoiseBurst(t + d, 0.005, 0.6f, {0.001, 0.05, 0.0, 0.02}, Svf::Band, 900, 600, 3.0), r);
      Voice knock = Tone(t + d, 0.005, 45, Wave::Sine, 0.5f, {0.001, 0.06, 0.0, 0.02});
      Render(b, knock, r);
    }
  }
  Normalize(b, -4.0);
  return b;
}

// ---- Output --------------------------------------------------------------------------------

bool WriteOgg(const std::filesystem::path& file, const Buffer& b, double quality) {
  SF_INFO info{};
  info.samplerate = b.rate;
  info.channels = 1;
  info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
  SNDFILE* sf = sf_open(file.string().c_str(), SFM_WRITE, &info);
  if (!sf) {
    // With no handle to ask, the library reports the error of the last failed open through a null
    // argument.
    std::fprintf(stderr, "synth: cannot write %s: %s\n", file.string().c_str(), sf_strerror(nullptr));
    return false;
  }
  // The quality has to be set before the first samples are written. It runs from 0 to 1, higher
  // meaning larger files.
  sf_command(sf, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof(quality));
  sf_writef_float(sf, b.s.data(), static_cast<sf_count_t>(b.size()));
  sf_close(sf);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: synth <assets dir> [name...]\n");
    return 2;
  }
  const std::filesystem::path assets = argv[1];
  // With only the directory given this range is empty, and wanted then accepts every name.
  std::vector<std::string> only(argv + 2, argv + argc);
  auto wanted = [&](const std::string& n) { return only.empty() || std::find(only.begin(), only.end(), n) != only.end(); };

  constexpr int kMusic = 32000;
  // Songs are rendered at a higher rate than the effects but encoded at a lower quality. In bgm3
  // the eight-chord progression goes round three times in 24 bars, so it crosses section borders;
  // the others complete a round in each section.
  const std::vector<Song> songs = {
      {"bgm1", 128, 72, {0, 4, 5, 3}, "AABA", Wave::Square, 0.5, Wave::Square, 1, true, 101, 0.22},
      {"bgm2", 120, 65 + 12, {0, 5, 3, 4}, "AABA", Wave::Triangle, 0.5, Wave::Square, 2, false, 202, 0.34},
      {"bgm3", 136, 67, {3, 4, 2, 5, 3, 4, 0, 0}, "AABABA", Wave::Square, 0.25, Wave::Square, 2, true, 303, 0.2},
      {"bgm4", 110, 74, {0, 2, 3, 4}, "AABA", Wave::Triangle, 0.5, Wave::Triangle, 0, false, 404, 0.3},
  };
  bool ok = true;
  std::filesystem::create_directories(assets / "Bgm");
  std::filesystem::create_directories(assets / "Sound");
  for (const Song& s : songs)
    if (wanted(s.name)) ok &= WriteOgg(assets / "Bgm" / (s.name + ".ogg"), MakeSong(s, kMusic), 0.1);

  // Functions are stored rather than finished buffers, so only the sounds asked for are rendered.
  // The name is also the file name.
  const std::vector<std::pair<std::string, std::function<Buffer()>>> effects = {
      {"coin", Coin},           {"big_coin", BigCoin},     {"chip", Chip},
      {"key", Key},             {"button_click", Click},   {"draw_tick", DrawTick},
      {"brake", Brake},         {"crash", Crash},          {"impact", Impact},
      {"goal", Goal},           {"victory", Victory},      {"car_horn", CarHorn},
      {"train_horn", TrainHorn}, {"crossing_bell", CrossingBell}, {"splash", Splash},
      {"reward", Reward},       {"box_open", BoxOpen},     {"praise", Praise},
      {"engine_loop", EngineLoop}, {"train", TrainLoop},
      {"task_claim", TaskClaim},
  };
  for (const auto& [name, make] : effects)
    if (wanted(name)) ok &= WriteOgg(assets / "Sound" / (name + ".ogg"), make(), 0.3);
  // The &= above still evaluates its right side after a failure, so one file that cannot be opened
  // does not stop the rest from being made; it only turns the exit code to 1. Wrong usage returns
  // 2.
  return ok ? 0 : 1;
}
