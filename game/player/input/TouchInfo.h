#pragma once
// The finger's phase in a frame. The first five values are the platform's touch phases.

#include "engine/scene/Fields.h"

enum class TouchInfo { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4, None = 99 };

template <>
struct engine::EnumNames<TouchInfo> {
  static constexpr EnumName<TouchInfo> values[] = {{"Began", TouchInfo::Began},           {"Moved", TouchInfo::Moved},
                                                   {"Stationary", TouchInfo::Stationary}, {"Ended", TouchInfo::Ended},
                                                   {"Canceled", TouchInfo::Canceled},     {"None", TouchInfo::None}};
};
