#pragma once

#include "engine/scene/Fields.h"

namespace Korvane {

enum class SoundType { SE = 0, BGM = 1 };

/// "SE" or "BGM"; the channel objects are named after it.
inline const char* SoundTypeName(SoundType type) {
  switch (type) {
    case SoundType::SE: return "SE";
    case SoundType::BGM: return "BGM";
  }
  return "Unknown";
}

}  // namespace Korvane

template <>
struct engine::EnumNames<Korvane::SoundType> {
  static constexpr engine::EnumName<Korvane::SoundType> values[] = {
      {"SE", Korvane::SoundType::SE},
      {"BGM", Korvane::SoundType::BGM},
  };
};
