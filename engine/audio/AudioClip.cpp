#include "engine/audio/AudioClip.h"

#include <pthread.h>
#include <sndfile.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <future>
#include <thread>
#include <unordered_map>

#include "engine/assets/Assets.h"
#include "engine/assets/Paths.h"
#include "engine/core/Log.h"

namespace engine {
namespace {

std::unordered_map<std::string, std::shared_ptr<AudioClip>>& Cache() {
  static std::unordered_map<std::string, std::shared_ptr<AudioClip>> cache;
  return cache;
}

uint64_t NextSerial() {
  static std::atomic<uint64_t> serial{0};
  return ++serial;
}

// Clips by assets folder and asset path: a sound played again costs a lookup, not a file search.
std::unordered_map<std::string, std::shared_ptr<AudioClip>>& AssetCache() {
  static std::unordered_map<std::string, std::shared_ptr<AudioClip>> cache;
  return cache;
}

std::string AssetKey(std::string_view assetPath) {
  std::string key(Paths::AssetsDir().native());
  key += '\0';
  key += assetPath;
  return key;
}

/// A decode's outcome; made off the main thread, so errors wait to be told on it.
struct Decoded {
  std::filesystem::path file;
  std::shared_ptr<AudioClip> clip;
  std::string error;
};

/// Set at exit: the worker drops what it is decoding rather than hold the process up.
std::atomic<bool>& Stopping() {
  static std::atomic<bool> stopping{false};
  return stopping;
}

/// `cancel` is checked between blocks; a cancelled decode gives no clip. `aside` decodes in small
/// blocks and sleeps after each: an idle-priority thread that got the CPU keeps it for a whole
/// scheduler slice (milliseconds, a yield does not hand it back), which on one core is a frame's
/// budget taken from the game; a sleeping one leaves the game the core until the next block.
Decoded Decode(const std::filesystem::path& file, const std::atomic<bool>* cancel = nullptr, bool aside = false) {
  Decoded out{file, nullptr, {}};
  const std::string name = file.lexically_normal().string();
  SF_INFO info{};
  SNDFILE* sf = sf_open(name.c_str(), SFM_READ, &info);
  if (!sf) {
    out.error = "audio: cannot read " + name + ": " + sf_strerror(nullptr);
    return out;
  }
  if (info.channels < 1 || info.channels > 2 || info.frames <= 0 || info.samplerate <= 0) {
    out.error = "audio: " + name + ": unsupported layout (" + std::to_string(info.channels) + " channels, " +
                std::to_string(info.frames) + " frames)";
    sf_close(sf);
    return out;
  }
  // Each block is turned into samples as it is read, so a decode set aside never holds the core
  // for longer than one block: a whole track's conversion in one go took a few milliseconds.
  const sf_count_t block = aside ? 2048 : 8192;  // 2048 frames: about 0.05 ms of decoding
  std::vector<float> floats(static_cast<size_t>(block) * info.channels);
  std::vector<int16_t> pcm;
  pcm.reserve(static_cast<size_t>(info.frames) * info.channels);  // its pages are touched block by block
  sf_count_t got = 0;
  while (got < info.frames) {
    if (aside) std::this_thread::sleep_for(std::chrono::microseconds(100));
    if (cancel && cancel->load(std::memory_order_relaxed)) {
      sf_close(sf);
      out.error = "audio: " + name + ": decode cancelled";
      return out;
    }
    const sf_count_t n = sf_readf_float(sf, floats.data(), std::min(block, info.frames - got));
    if (n <= 0) break;
    for (size_t i = 0; i < static_cast<size_t>(n) * info.channels; ++i)
      pcm.push_back(static_cast<int16_t>(std::lround(std::clamp(floats[i], -1.0f, 1.0f) * 32767.0f)));
    got += n;
  }
  sf_close(sf);
  out.clip = AudioClip::Create(file.stem().string(), std::move(pcm), info.channels, info.samplerate);
  return out;
}

/// A clip on the worker's list. Whoever claims it first decodes it: a clip asked for before the
/// worker reaches it is decoded on the spot rather than after everything queued before it.
struct Job {
  std::filesystem::path file;
  std::atomic<bool> claimed{false};
  std::promise<Decoded> done;
};

struct PendingDecode {
  std::shared_ptr<Job> job;
  std::shared_future<Decoded> result;
};

/// Decodes waiting to be picked up, by asset key.
std::unordered_map<std::string, PendingDecode>& Pending() {
  static std::unordered_map<std::string, PendingDecode> pending;
  return pending;
}

/// Takes a decode into the caches: decodes it here if the worker has not begun it, or waits.
std::shared_ptr<AudioClip> Collect(const std::string& key) {
  auto it = Pending().find(key);
  if (it == Pending().end()) return nullptr;
  PendingDecode pending = std::move(it->second);
  Pending().erase(it);
  if (!pending.job->claimed.exchange(true)) pending.job->done.set_value(Decode(pending.job->file));
  Decoded d = pending.result.get();
  if (!d.clip) {
    Log::Error(d.error);
    AssetCache().emplace(key, nullptr);  // remembered, so it is reported once
    return nullptr;
  }
  const std::string fileKey = d.file.lexically_normal().string();
  auto [slot, added] = Cache().emplace(fileKey, d.clip);
  AssetCache().emplace(key, slot->second);
  return slot->second;
}

}  // namespace

AudioClip::AudioClip(std::string name, std::vector<int16_t> samples, int channels, int frequency)
    : name_(std::move(name)),
      data_(std::move(samples)),
      channels_(std::clamp(channels, 1, 2)),
      frequency_(frequency > 0 ? frequency : 44100),
      serial_(NextSerial()) {}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<int16_t> samples, int channels,
                                             int frequency) {
  return std::make_shared<AudioClip>(std::move(name), std::move(samples), channels, frequency);
}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view assetPath) {
  static std::string key;  // keeps its capacity from one lookup to the next
  key.assign(Paths::AssetsDir().native());
  key += '\0';
  key += assetPath;
  if (auto it = AssetCache().find(key); it != AssetCache().end()) return it->second;
  if (!Pending().empty())
    if (auto clip = Collect(key)) return clip;
  std::filesystem::path file = Assets::Resolve(assetPath, {".ogg", ".wav"});
  if (file.empty()) {
    if (!Assets::Refused(assetPath))
      Log::Error("audio: clip \"" + std::string(assetPath) + "\" not found (.ogg or .wav)");
    AssetCache().emplace(key, nullptr);  // a failure is remembered like a clip, so it is reported once
    return nullptr;
  }
  auto clip = LoadFile(file);
  AssetCache().emplace(key, clip);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::filesystem::path& file) {
  const std::string key = file.lexically_normal().string();
  if (auto it = Cache().find(key); it != Cache().end()) return it->second;
  Decoded d = Decode(file);
  if (!d.clip) {
    Log::Error(d.error);
    Cache().emplace(key, nullptr);
    return nullptr;
  }
  Cache().emplace(key, d.clip);
  return d.clip;
}

void AudioClip::Preload(const std::vector<std::string>& assetPaths) {
  std::vector<std::pair<std::string, std::filesystem::path>> work;
  for (const std::string& path : assetPaths) {
    std::string key = AssetKey(path);
    if (AssetCache().count(key) || Pending().count(key)) continue;
    std::filesystem::path file = Assets::Resolve(path, {".ogg", ".wav"});
    if (file.empty() || Cache().count(file.lexically_normal().string())) continue;  // Load tells or finds it
    work.emplace_back(std::move(key), std::move(file));
  }
  if (work.empty()) return;
  // One worker takes them in order; each clip is ready as soon as its own decode is done.
  std::vector<std::shared_ptr<Job>> jobs;
  for (auto& [key, file] : work) {
    auto job = std::make_shared<Job>();
    job->file = std::move(file);
    Pending().emplace(key, PendingDecode{job, job->done.get_future().share()});
    jobs.push_back(std::move(job));
  }
  // Joined at exit, before the pending decodes are forgotten (it is made after them); told to
  // stop first, so exit waits for one block of samples at most.
  static struct Workers {
    std::vector<std::thread> threads;
    ~Workers() {
      Stopping() = true;
      for (std::thread& t : threads) {
        // Normal priority again: on a busy core an idle-priority thread would wait behind every
        // other process before it saw the stop.
        sched_param normal{};
        pthread_setschedparam(t.native_handle(), SCHED_OTHER, &normal);
        t.join();
      }
    }
  } workers;
  workers.threads.emplace_back([jobs = std::move(jobs)] {
    // Idle priority: on one CPU the decodes wait for spare time instead of taking it from the
    // frames; a clip wanted before its turn is decoded by whoever asks.
    sched_param idle{};
    pthread_setschedparam(pthread_self(), SCHED_IDLE, &idle);
    for (const auto& job : jobs) {
      if (Stopping()) break;
      if (!job->claimed.exchange(true)) job->done.set_value(Decode(job->file, &Stopping(), true));
    }
  });
}

void AudioClip::ClearCache() {
  // Decodes the worker has not begun are dropped; begun ones are let finish.
  for (auto& [key, pending] : Pending())
    if (pending.job->claimed.exchange(true)) pending.result.wait();
  Pending().clear();
  Cache().clear();
  AssetCache().clear();
}

}  // namespace engine
