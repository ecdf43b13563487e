#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace engine {

/// The whole content of a file, or none if it cannot be opened or is not a plain file.
std::optional<std::string> ReadWholeFile(const std::filesystem::path& file);

}  // namespace engine
