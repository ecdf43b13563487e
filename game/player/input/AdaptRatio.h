#pragma once

#include "engine/scene/Fields.h"

namespace Korvane {

/// The screen dimension that normalizes touch positions.
enum class AdaptRatio { Height = 0, Width = 1 };

}  // namespace Korvane

template <>
struct engine::EnumNames<Korvane::AdaptRatio> {
  static constexpr EnumName<Korvane::AdaptRatio> values[] = {{"Height", Korvane::AdaptRatio::Height},
                                                             {"Width", Korvane::AdaptRatio::Width}};
};
