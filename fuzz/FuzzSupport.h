/*
 * Gives fuzz targets a private temporary folder with the log muted, writes input bytes to files
 * and views raw input as text.
 */
#pragma once
// What the fuzz targets share: a quiet log and a scratch folder of their own.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "engine/core/Log.h"

namespace fuzzing {

inline const std::filesystem::path& Scratch() {
  static const std::filesystem::path dir = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "crossway-fuzz-XXXXXX").string();
    // mkdtemp replaces the X's inside pattern itself, so the string then names the new folder.
    if (!mkdtemp(pattern.data())) std::abort();
    engine::Log::SetSink([](engine::LogLevel, std::string_view) {});
    return std::filesystem::path(pattern);
  }();
  return dir;
}

inline void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The view borrows the input bytes and must not outlive them.
inline std::string_view Text(const uint8_t* data, size_t size) {
  return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzzing
