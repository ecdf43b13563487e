#include "engine/assets/Json.h"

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

bool ParseJson(std::string_view text, const std::string& fileForErrors, nlohmann::json& out) {
  try {
    out = nlohmann::json::parse(text.begin(), text.end());
    return true;
  } catch (const nlohmann::json::parse_error& e) {
    int line, column;
    // The parser reports the byte after the offending token.
    LineAndColumn(text, e.byte > 0 ? e.byte - 1 : 0, line, column);
    std::string what = e.what();
    if (auto colon = what.rfind(": "); colon != std::string::npos) what = what.substr(colon + 2);
    Log::Error(fileForErrors + ": line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + what);
    return false;
  }
}

}  // namespace engine
