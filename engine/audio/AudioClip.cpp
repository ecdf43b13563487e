#include "engine/audio/AudioClip.h"

#include <sndfile.h>

#include <algorithm>
#include <atomic>
#include <cmath>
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
  std::filesystem::path file = Assets::Resolve(assetPath, {".ogg", ".wav"});
  if (file.empty()) {
    Log::Error("audio: clip \"" + std::string(assetPath) + "\" not found (.ogg or .wav)");
    return nullptr;
  }
  auto clip = LoadFile(file);
  if (clip) AssetCache().emplace(key, clip);
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::filesystem::path& file) {
  const std::string key = file.lexically_normal().string();
  if (auto it = Cache().find(key); it != Cache().end()) return it->second;

  SF_INFO info{};
  SNDFILE* sf = sf_open(key.c_str(), SFM_READ, &info);
  if (!sf) {
    Log::Error("audio: cannot read " + key + ": " + sf_strerror(nullptr));
    return nullptr;
  }
  if (info.channels < 1 || info.channels > 2 || info.frames <= 0 || info.samplerate <= 0) {
    Log::Error("audio: " + key + ": unsupported layout (" + std::to_string(info.channels) + " channels, " +
               std::to_string(info.frames) + " frames)");
    sf_close(sf);
    return nullptr;
  }
  std::vector<float> floats(static_cast<size_t>(info.frames) * info.channels);
  sf_count_t got = sf_readf_float(sf, floats.data(), info.frames);
  sf_close(sf);
  floats.resize(static_cast<size_t>(std::max<sf_count_t>(got, 0)) * info.channels);
  std::vector<int16_t> pcm(floats.size());
  for (size_t i = 0; i < floats.size(); ++i)
    pcm[i] = static_cast<int16_t>(std::lround(std::clamp(floats[i], -1.0f, 1.0f) * 32767.0f));

  auto clip = Create(file.stem().string(), std::move(pcm), info.channels, info.samplerate);
  Cache().emplace(key, clip);
  return clip;
}

void AudioClip::ClearCache() {
  Cache().clear();
  AssetCache().clear();
}

}  // namespace engine
