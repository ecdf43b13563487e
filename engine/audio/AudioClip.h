#pragma once
// Sound clips: decoded 16-bit samples, loaded from WAV or OGG through libsndfile and cached by
// file, so every source playing "Bgm/bgm1" shares one clip (and one OpenAL buffer).

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class AudioClip {
 public:
  /// An asset path without extension ("Bgm/bgm1", "Sound/coin"); none and an error line if missing.
  static std::shared_ptr<AudioClip> Load(std::string_view assetPath);
  /// A sound file; none and an error line naming the file if it is missing or unreadable.
  static std::shared_ptr<AudioClip> LoadFile(const std::filesystem::path& file);
  /// A clip from samples made in memory (interleaved when there are two channels).
  static std::shared_ptr<AudioClip> Create(std::string name, std::vector<int16_t> samples, int channels,
                                           int frequency);
  /// Decodes these clips (asset paths, as for Load) on a worker thread, so that the first play of
  /// each costs a lookup instead of a decode. A Load of one still being decoded waits for it.
  static void Preload(const std::vector<std::string>& assetPaths);
  /// Forgets cached clips; clips still held elsewhere stay valid.
  static void ClearCache();

  const std::string& name() const { return name_; }
  int channels() const { return channels_; }
  int frequency() const { return frequency_; }
  /// Sample frames per channel.
  int samples() const { return channels_ > 0 ? static_cast<int>(data_.size()) / channels_ : 0; }
  float length() const { return frequency_ > 0 ? static_cast<float>(samples()) / frequency_ : 0.0f; }
  const std::vector<int16_t>& data() const { return data_; }
  /// Identifies the clip for the audio system's buffer table (never reused).
  uint64_t serial() const { return serial_; }

  AudioClip(std::string name, std::vector<int16_t> samples, int channels, int frequency);

 private:
  std::string name_;
  std::vector<int16_t> data_;
  int channels_ = 1;
  int frequency_ = 44100;
  uint64_t serial_ = 0;
};

}  // namespace engine
