/*
 * Turns loosely typed JSON cells into numbers, texts and lists without failing on a bad cell.
 * Number, Int and Float all go through Cell and ConfigNumber, so a missing or unreadable cell ends
 * as 0 in each.
 */
#include "game/config/ConfigRow.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

namespace {
std::string_view Trim(std::string_view s) {
  auto space = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
  while (!s.empty() && space(s.front())) s.remove_prefix(1);
  while (!s.empty() && space(s.back())) s.remove_suffix(1);
  return s;
}
}  // namespace

double ConfigNumber(const ConfigNode& value) {
  if (value.is_number()) return value.get<double>();
  if (!value.is_string()) return 0.0;
  std::string_view text = Trim(value.get_ref<const std::string&>());
  // from_chars rejects a leading plus, so "+12.5" needs it removed.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  double out = 0.0;
  auto r = std::from_chars(text.data(), text.data() + text.size(), out);
  // The whole text must be used up: "12abc" gives 0, not 12. "inf" and "nan" do parse, and the
  // finite test turns them to 0.
  if (text.empty() || r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(out)) return 0.0;
  return out;
}

int TruncateToInt(double value) {
  if (std::isnan(value)) return 0;
  double t = std::trunc(value);
  // Casting a double outside the int range is undefined, so the ends are clamped first: 3e9 gives
  // 2147483647, while -2.9 gives -2.
  if (t <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  if (t >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  return static_cast<int>(t);
}

size_t ConfigRow::size() const { return row_.is_array() ? row_.size() : 0; }

const ConfigNode* ConfigRow::Cell(size_t cell) const {
  if (!row_.is_array() || cell >= row_.size()) return nullptr;
  return &row_[cell];
}

double ConfigRow::Number(size_t cell) const {
  const ConfigNode* c = Cell(cell);
  return c ? ConfigNumber(*c) : 0.0;
}

int ConfigRow::Int(size_t cell) const { return TruncateToInt(Number(cell)); }
float ConfigRow::Float(size_t cell) const {
  // Past the float range the cast would be undefined: clamp to it.
  constexpr double kMax = std::numeric_limits<float>::max();
  return static_cast<float>(std::clamp(Number(cell), -kMax, kMax));
}

std::string ConfigRow::Text(size_t cell) const {
  const ConfigNode* c = Cell(cell);
  if (!c || c->is_null()) return {};
  if (c->is_string()) return c->get<std::string>();
  // Other values become their JSON text, so 12 reads as "12" and true as "true".
  return c->dump();
}

std::vector<int> ConfigRow::IntList(size_t cell) const {
  const ConfigNode* c = Cell(cell);
  if (!c) return {};
  ConfigNode parsed;
  if (c->is_string()) {
    // With exceptions off, broken text gives a discarded value, which is no array and so ends as
    // an empty list.
    parsed = ConfigNode::parse(c->get<std::string>(), nullptr, false);
    c = &parsed;
  }
  std::vector<int> out;
  if (!c->is_array()) return out;
  // An unreadable element becomes 0 instead of being dropped, so later ones keep their positions:
  // [1, "2", null] gives 1, 2, 0.
  for (const auto& e : *c) out.push_back(TruncateToInt(ConfigNumber(e)));
  return out;
}

bool ForEachConfigRow(const ConfigNode& document, const std::function<void(const ConfigRow&)>& fn) {
  if (!document.is_array() && !document.is_object()) return false;
  // The row only refers to the element, so fn must not keep it beyond the document's life.
  for (const auto& row : document) fn(ConfigRow(row));
  return true;
}
