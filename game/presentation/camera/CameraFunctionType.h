/*
 * Names the camera actions that can be requested and pairs each with its text, so a new action
 * needs an entry in both lists.
 */
#pragma once

#include "engine/scene/Fields.h"

namespace Korvane {

enum class CameraFunctionType { ZOOM_IN = 0, ZOOM_OUT = 1, SHAKE = 2 };

}  // namespace Korvane

template <>
struct engine::EnumNames<Korvane::CameraFunctionType> {
  static constexpr EnumName<Korvane::CameraFunctionType> values[] = {
      {"ZOOM_IN", Korvane::CameraFunctionType::ZOOM_IN},
      {"ZOOM_OUT", Korvane::CameraFunctionType::ZOOM_OUT},
      {"SHAKE", Korvane::CameraFunctionType::SHAKE}};
};
