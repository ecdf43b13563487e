#pragma once
// Reading the data assets' JSON fields with one-line reports. Included by .cpp files only.

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/assets/Json.h"
#include "engine/assets/Paths.h"
#include "engine/core/Log.h"
#include "game/core/EnumUtil.h"

namespace stage_json {

/// "assets/Level/X.json" for messages.
inline std::string DisplayName(const std::string& assetPath) {
  std::filesystem::path file = engine::Assets::Resolve(assetPath, {".json"});
  if (file.empty()) return assetPath;
  std::error_code ec;
  auto rel = std::filesystem::relative(file, engine::Paths::AssetsDir().parent_path(), ec);
  return ec || rel.empty() ? file.string() : rel.string();
}

/// Reads and parses a JSON asset; logs one line and returns false when missing or malformed.
inline bool LoadAsset(const std::string& path, nlohmann::json& out, std::string& file) {
  std::filesystem::path resolved = engine::Assets::Resolve(path, {".json"});
  if (resolved.empty()) {
    engine::Log::Error("Missing asset: " + path);
    return false;
  }
  file = DisplayName(path);
  auto text = engine::Assets::TryLoadText(path);
  if (!text) {
    engine::Log::Error(file + ": cannot be read");
    return false;
  }
  return engine::ParseJson(*text, file, out);
}

inline void Report(const std::string& file, const std::string& where, const std::string& problem) {
  engine::Log::Error(file + ": " + (where.empty() ? "" : where + ": ") + problem);
}

/// An integer field (absent: `fallback`); none when present but not a whole number an int holds.
inline std::optional<int> Int(const nlohmann::json& j, const char* key, int fallback) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return fallback;
  if (!it->is_number()) return std::nullopt;
  // Compared as doubles first: a cast of a value outside int is undefined.
  const double d = it->get<double>();
  if (!(d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max()) || d != std::trunc(d))
    return std::nullopt;
  return static_cast<int>(d);
}

/// A number field (absent: `fallback`), clamped to the float range; none when not a number.
inline std::optional<float> Float(const nlohmann::json& j, const char* key, float fallback) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return fallback;
  if (!it->is_number()) return std::nullopt;
  constexpr double kMax = std::numeric_limits<float>::max();
  return static_cast<float>(std::clamp(it->get<double>(), -kMax, kMax));
}

/// An enumeration given by name (or by number); none when present but unknown.
template <engine::NamedEnum E>
std::optional<E> Enum(const nlohmann::json& j, const char* key, E fallback) {
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return fallback;
  if (it->is_string()) {
    E value;
    if (EnumUtil::TryGetEnum<E>(it->get<std::string>(), value)) return value;
    return std::nullopt;
  }
  if (it->is_number_integer()) return static_cast<E>(it->get<int>());
  return std::nullopt;
}

inline std::string Text(const nlohmann::json& j) {
  if (j.is_string()) return j.get<std::string>();
  return j.dump();
}

}  // namespace stage_json
