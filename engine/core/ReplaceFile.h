#pragma once
// Writing an output file whole or not at all: the bytes go to a temporary file beside it, every
// write and the close are checked, and only then is it renamed over the target. A full disk
// leaves no truncated file behind.

#include <string>
#include <string_view>

namespace engine {

/// False, with the reason in `error`, when any step fails; the target is then untouched.
bool ReplaceFile(const std::string& path, std::string_view bytes, std::string& error);

}  // namespace engine
