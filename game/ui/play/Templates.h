#pragma once
// Whether a window template has landed: buttons of windows not there yet stay hidden.

#include <string_view>

namespace play_windows {

bool TemplateExists(std::string_view path);

}  // namespace play_windows
