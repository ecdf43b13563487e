/*
 * Turns setting texts into switches and durations; a missing key quietly gives the caller's
 * fallback, a malformed one gives it with a warning.
 */
#include "game/services/ServiceOptions.h"

#include <charconv>
#include <string>

#include "engine/core/Log.h"
#include "game/persistence/Settings.h"

namespace service_options {

bool Flag(std::string_view key, bool fallback) {
  auto text = Settings::Get(key);
  if (!text) return fallback;
  // Only these exact spellings count: "TRUE" falls through to the warning.
  if (*text == "1" || *text == "true" || *text == "True") return true;
  if (*text == "0" || *text == "false" || *text == "False") return false;
  engine::Log::Warning("settings: \"" + std::string(key) + "\" is not true or false; using " +
                       (fallback ? "true" : "false"));
  return fallback;
}

float Seconds(std::string_view key, float fallback) {
  auto text = Settings::Get(key);
  if (!text) return fallback;
  float value = 0.0f;
  auto r = std::from_chars(text->data(), text->data() + text->size(), value);
  // The number must fill the whole text: "1.5" passes, but "1.5s" leaves a rest and "-1" is
  // negative, so both are refused.
  if (r.ec != std::errc() || r.ptr != text->data() + text->size() || value < 0.0f) {
    engine::Log::Warning("settings: \"" + std::string(key) + "\" is not a number of seconds; using " +
                         std::to_string(fallback));
    return fallback;
  }
  return value;
}

}  // namespace service_options
