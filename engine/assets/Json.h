#pragma once
// JSON text in and out, with errors that name the file and where it is broken.

#include <cstddef>
#include <exception>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

namespace engine {

/// Deepest nesting a data file may have; far above any asset's, far below what recursion bears.
inline constexpr size_t kMaxJsonDepth = 256;

/// Parses text; on failure (bad syntax, a number out of range, nesting past kMaxJsonDepth) logs
/// one error line "<file>: [line L, column C: ]<problem>" and returns false with `out` unchanged.
bool ParseJson(std::string_view text, const std::string& fileForErrors, nlohmann::json& out);

/// How deep arrays and objects nest in a JSON text (0 for a scalar), counted without parsing.
size_t JsonNestingDepth(std::string_view text);

/// The problem of a JSON error without the library's "[json.exception...]" prefix.
std::string JsonProblem(const std::exception& e);

/// 1-based line and column of a byte offset in text.
void LineAndColumn(std::string_view text, size_t offset, int& line, int& column);

}  // namespace engine
