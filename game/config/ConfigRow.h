#pragma once
// One positional row of a configuration asset, read by the cell rules of the tables: numbers
// from JSON numbers or numeric strings (anything else is 0), integers truncated toward zero,
// texts from strings or a number's own text, cells past the end 0 or empty.

#include <cstddef>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

using ConfigNode = nlohmann::ordered_json;

class ConfigRow {
 public:
  /// `row` may be any JSON value; only an array has cells.
  explicit ConfigRow(const ConfigNode& row) : row_(row) {}

  size_t size() const;
  double Number(size_t cell) const;
  int Int(size_t cell) const;
  float Float(size_t cell) const;
  /// Empty for a missing cell or a null.
  std::string Text(size_t cell) const;
  /// A JSON array of numbers (or a text holding one); empty otherwise.
  std::vector<int> IntList(size_t cell) const;

 private:
  const ConfigNode* Cell(size_t cell) const;
  const ConfigNode& row_;
};

/// Calls `fn` for each row of a parsed asset: the elements of a top-level array, or the member
/// values of a top-level object in their order. False if the value holds no rows at all.
bool ForEachConfigRow(const ConfigNode& document, const std::function<void(const ConfigRow&)>& fn);

/// A number read from a cell value by the rules above.
double ConfigNumber(const ConfigNode& value);
int TruncateToInt(double value);
