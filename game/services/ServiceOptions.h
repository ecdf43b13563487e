#pragma once
// Reading the local services' switches from the settings: a bad value is reported in one line
// and the default kept.

#include <string_view>

namespace service_options {

bool Flag(std::string_view key, bool fallback);
float Seconds(std::string_view key, float fallback);

}  // namespace service_options
