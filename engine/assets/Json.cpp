/*
 * Parses JSON text and turns the library's exceptions into one logged line naming the file and,
 * for syntax errors, the place. ParseJson first measures nesting with a plain character scan and
 * parses only if that passes. When the parser throws, LineAndColumn and JsonProblem supply the
 * parts of the message, and no state is kept between calls.
 */
#include "engine/assets/Json.h"

#include <algorithm>
#include <exception>
#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace engine {

void LineAndColumn(std::string_view text, size_t offset, int& line, int& column) {
  line = 1;
  column = 1;
  for (size_t i = 0; i < offset && i < text.size(); ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
}

// Brackets inside strings do not count: {"a":["[["]} gives 2.
size_t JsonNestingDepth(std::string_view text) {
  size_t depth = 0, deepest = 0;
  bool inString = false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      // Steps over the escaped character, so an escaped quote does not end the string.
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      deepest = std::max(deepest, ++depth);
    } else if ((c == ']' || c == '}') && depth > 0) {
      // A stray closing bracket at depth 0 is passed over, since the unsigned depth would wrap to
      // a huge value.
      --depth;
    }
  }
  return deepest;
}

bool ParseJson(std::string_view text, const std::string& fileForErrors, nlohmann::json& out) {
  // Readers walk documents recursively: a deep one is refused before anything descends into it.
  if (JsonNestingDepth(text) > kMaxJsonDepth) {
    Log::Error(fileForErrors + ": nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
    return false;
  }
  try {
    // Assigned only once parse has returned, so a throw leaves out as it was.
    out = nlohmann::json::parse(text.begin(), text.end());
    return true;
  } catch (const nlohmann::json::parse_error& e) {
    int line, column;
    // The parser reports the byte after the offending token.
    LineAndColumn(text, e.byte > 0 ? e.byte - 1 : 0, line, column);
    Log::Error(fileForErrors + ": line " + std::to_string(line) + ", column " + std::to_string(column) + ": " +
               JsonProblem(e));
    return false;
  } catch (const nlohmann::json::exception& e) {
    // Numbers out of range and the like.
    Log::Error(fileForErrors + ": " + JsonProblem(e));
    return false;
  }
}

std::string JsonProblem(const std::exception& e) {
  std::string what = e.what();
  if (auto colon = what.rfind(": "); colon != std::string::npos && what.starts_with("[json.exception"))
    what = what.substr(colon + 2);
  else if (auto bracket = what.find("] "); bracket != std::string::npos && what.starts_with("[json.exception"))
    what = what.substr(bracket + 2);
  return what;
}

}  // namespace engine
