#pragma once
// Composite formatting of texts with numbered placeholders: "{0}", "{1,6}" (width, right
// aligned; negative: left), "{0:D2}", "{0:N0}", "{0:F1}", "{0:X}"; "{{" and "}}" are braces.
// Numbers are written with "." for decimals and "," between thousands whatever the machine's
// locale, so every player sees the same texts.

#include <cstdint>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace Tessaly {

/// Alignment widths must lie strictly between minus and plus this.
inline constexpr int kMaxFormatWidth = 1000000;

/// A malformed format or a placeholder beyond the arguments given.
class FormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

/// One argument: an integer, a real number, a truth value or a text.
class FormatArg {
 public:
  template <class T>
  requires(std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char>) FormatArg(T v)
      : value_(static_cast<int64_t>(v)) {}
  template <class T>
  requires std::is_floating_point_v<T> FormatArg(T v) : value_(static_cast<double>(v)) {}
  FormatArg(bool v) : value_(v) {}
  FormatArg(char c) : value_(std::string(1, c)) {}
  FormatArg(const char* s) : value_(std::string(s ? s : "")) {}
  FormatArg(std::string_view s) : value_(std::string(s)) {}
  FormatArg(std::string s) : value_(std::move(s)) {}

  /// The argument written with a format text such as "D2" (empty: the plain form).
  std::string ToString(std::string_view format = {}) const;

  const std::variant<int64_t, double, bool, std::string>& value() const { return value_; }

 private:
  std::variant<int64_t, double, bool, std::string> value_;
};

using FormatArgs = std::vector<FormatArg>;

/// Fills the placeholders of `format` with `args`; raises FormatError as described above.
std::string Format(std::string_view format, std::span<const FormatArg> args);
/// Format written into `out` (cleared first; its capacity is reused). On FormatError `out` holds
/// a part of the text.
void FormatTo(std::string_view format, std::span<const FormatArg> args, std::string& out);
inline std::string Format(std::string_view format, std::initializer_list<FormatArg> args) {
  return Format(format, std::span<const FormatArg>(args.begin(), args.size()));
}

}  // namespace Tessaly
