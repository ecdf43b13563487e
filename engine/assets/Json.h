#pragma once
// JSON text in and out, with errors that name the file and where it is broken.

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace engine {

/// Parses text; on failure logs one error line "<file>: line L, column C: <problem>" and
/// returns false with `out` unchanged.
bool ParseJson(std::string_view text, const std::string& fileForErrors, nlohmann::json& out);

/// 1-based line and column of a byte offset in text.
void LineAndColumn(std::string_view text, size_t offset, int& line, int& column);

}  // namespace engine
