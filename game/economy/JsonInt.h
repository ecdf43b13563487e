#pragma once
// Reading numbers of the stored JSON texts (included by the managers' sources only).

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace economy_json {

using Json = nlohmann::ordered_json;

/// A JSON number as a 32-bit integer (fractions truncated, clamped to the range); none otherwise.
inline std::optional<int> Int(const Json& value) {
  double d;
  if (value.is_number_integer()) {
    if (value.is_number_unsigned()) return static_cast<int>(std::min<uint64_t>(value.get<uint64_t>(), INT32_MAX));
    return static_cast<int>(std::clamp<int64_t>(value.get<int64_t>(), INT32_MIN, INT32_MAX));
  }
  if (!value.is_number_float()) return std::nullopt;
  d = value.get<double>();
  if (std::isnan(d)) return std::nullopt;
  return static_cast<int>(std::clamp(std::trunc(d), double{INT32_MIN}, double{INT32_MAX}));
}

/// Parses without throwing; none for a text that is not JSON.
inline std::optional<Json> Parse(const std::string& text) {
  Json doc = Json::parse(text, nullptr, false);
  if (doc.is_discarded()) return std::nullopt;
  return doc;
}

/// Decimal text of a number appended to a kept buffer.
inline void AppendInt(std::string& out, long long value) {
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, value);
  out.append(buf, r.ptr);
}

}  // namespace economy_json
