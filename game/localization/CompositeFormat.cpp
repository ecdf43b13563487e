/*
 * Expands numbered placeholders in a text with typed arguments. Format wraps FormatTo, which walks
 * the text once, copying plain characters and cutting each item into index, width and specifier.
 * FormatArg::ToString then chooses the integer or real writer by the stored type, and those
 * writers read the specifier through ParseSpec. Malformed input found at these stages is raised as
 * FormatError.
 */
#include "game/localization/CompositeFormat.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace Tessaly {
namespace {

/// "1234567" -> "1,234,567" (digits only, no sign).
std::string GroupThousands(std::string_view digits) {
  std::string out;
  const size_t n = digits.size();
  for (size_t i = 0; i < n; ++i) {
    // A comma goes in wherever a multiple of three digits remains: with seven digits that is at i
    // = 1 and i = 4. The i > 0 test keeps "123456" from starting with a comma.
    if (i > 0 && (n - i) % 3 == 0) out += ',';
    out += digits[i];
  }
  return out;
}

/// A fixed-point text with `decimals` places, optionally with thousands separators.
std::string Fixed(double v, int decimals, bool grouped) {
  // The largest double has 309 whole digits; with a sign, a point and the 99 decimals ParseSpec
  // allows, that is 410 characters, so the buffer holds it.
  char buf[512];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
  std::string_view text(buf);
  // The sign is held apart so that grouping counts digits only.
  std::string sign;
  if (!text.empty() && text.front() == '-') {
    text.remove_prefix(1);
    // "-0.00" is written without its sign.
    if (text.find_first_not_of("0.") != std::string_view::npos) sign = "-";
  }
  const size_t dot = text.find('.');
  std::string_view whole = text.substr(0, dot);
  std::string out = sign + (grouped ? GroupThousands(whole) : std::string(whole));
  if (dot != std::string_view::npos) out += text.substr(dot);
  return out;
}

std::string Shortest(double v) {
  if (std::isnan(v)) return "NaN";
  if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, v);
  std::string out(buf, r.ptr);
  if (auto e = out.find('e'); e != std::string::npos) out[e] = 'E';
  return out;
}

struct Spec {
  char kind = 0;  // 0: plain
  int precision = -1;
};

// "N2" gives kind N and precision 2, while "N" leaves precision at -1 so that the writer applies
// its own default. The whole rest must be a number: "D2x" is raised as an error.
Spec ParseSpec(std::string_view format) {
  Spec s;
  if (format.empty()) return s;
  s.kind = format.front();
  if (format.size() > 1) {
    int p = 0;
    auto r = std::from_chars(format.data() + 1, format.data() + format.size(), p);
    if (r.ec != std::errc() || r.ptr != format.data() + format.size() || p > 99)
      throw FormatError("Format specifier was invalid: " + std::string(format));
    s.precision = p;
  }
  return s;
}

std::string IntegerText(int64_t v, std::string_view format) {
  const Spec s = ParseSpec(format);
  const bool negative = v < 0;
  // Negating in unsigned arithmetic also works for the smallest int64_t, whose magnitude has no
  // signed counterpart.
  const uint64_t magnitude = negative ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
  switch (s.kind) {
    case 0:
    case 'G':
    case 'g': return std::to_string(v);
    case 'D':
    case 'd': {
      std::string digits = std::to_string(magnitude);
      // Precision is a minimum digit count that leaves out the sign: -7 with "D3" gives "-007",
      // and longer numbers are not cut.
      if (s.precision > static_cast<int>(digits.size())) digits.insert(0, s.precision - digits.size(), '0');
      return (negative ? "-" : "") + digits;
    }
    case 'N':
    case 'n':
    case 'F':
    case 'f': {
      const bool grouped = s.kind == 'N' || s.kind == 'n';
      std::string out =
          (negative ? "-" : "") + (grouped ? GroupThousands(std::to_string(magnitude)) : std::to_string(magnitude));
      // An integer has no fraction, so the decimals are plain zeros: 1234 with "N" gives
      // "1,234.00". Staying out of double keeps every digit of large values.
      const int decimals = s.precision < 0 ? 2 : s.precision;
      if (decimals > 0) out += "." + std::string(decimals, '0');
      return out;
    }
    case 'X':
    case 'x': {
      char buf[32];
      // A negative value shows its 64-bit two's complement, whatever the width of the integer
      // passed in: -1 gives sixteen F digits.
      std::snprintf(buf, sizeof buf, s.kind == 'X' ? "%llX" : "%llx", static_cast<unsigned long long>(v));
      std::string digits = buf;
      if (s.precision > static_cast<int>(digits.size())) digits.insert(0, s.precision - digits.size(), '0');
      return digits;
    }
    default: throw FormatError("Format specifier was invalid: " + std::string(format));
  }
}

std::string RealText(double v, std::string_view format) {
  const Spec s = ParseSpec(format);
  switch (s.kind) {
    case 0:
    case 'G':
    case 'g': return Shortest(v);
    case 'N':
    case 'n': return Fixed(v, s.precision < 0 ? 2 : s.precision, true);
    case 'F':
    case 'f': return Fixed(v, s.precision < 0 ? 2 : s.precision, false);
    default: throw FormatError("Format specifier was invalid: " + std::string(format));
  }
}

}  // namespace

// Truth values and texts ignore the specifier. The last line can rely on a string, the one
// alternative left.
std::string FormatArg::ToString(std::string_view format) const {
  if (auto* i = std::get_if<int64_t>(&value_)) return IntegerText(*i, format);
  if (auto* d = std::get_if<double>(&value_)) return RealText(*d, format);
  if (auto* b = std::get_if<bool>(&value_)) return *b ? "True" : "False";
  return std::get<std::string>(value_);
}

std::string Format(std::string_view format, std::span<const FormatArg> args) {
  std::string out;
  FormatTo(format, args, out);
  return out;
}

// `format` must not view `out`, which is cleared before the first character is read.
void FormatTo(std::string_view format, std::span<const FormatArg> args, std::string& out) {
  out.clear();
  out.reserve(format.size() + 16);
  const size_t n = format.size();
  size_t i = 0;
  while (i < n) {
    const char c = format[i];
    if (c == '}') {
      if (i + 1 < n && format[i + 1] == '}') {
        out += '}';
        i += 2;
        continue;
      }
      throw FormatError("Input string was not in a correct format: unmatched '}'");
    }
    if (c != '{') {
      out += c;
      ++i;
      continue;
    }
    // The doubled brace is tested before an item is looked for, so "{{0}}" comes out as the
    // literal "{0}".
    if (i + 1 < n && format[i + 1] == '{') {
      out += '{';
      i += 2;
      continue;
    }
    const size_t close = format.find('}', i + 1);
    if (close == std::string_view::npos) throw FormatError("Input string was not in a correct format: unclosed '{'");
    std::string_view item = format.substr(i + 1, close - i - 1);
    std::string_view spec;
    // The specifier is split off first, so a comma inside it is not taken for a width. "{1,-6:N0}"
    // yields index 1, width -6 and specifier "N0".
    if (auto colon = item.find(':'); colon != std::string_view::npos) {
      spec = item.substr(colon + 1);
      item = item.substr(0, colon);
    }
    int width = 0;
    if (auto comma = item.find(','); comma != std::string_view::npos) {
      std::string_view w = item.substr(comma + 1);
      while (!w.empty() && w.front() == ' ') w.remove_prefix(1);
      while (!w.empty() && w.back() == ' ') w.remove_suffix(1);
      auto r = std::from_chars(w.data(), w.data() + w.size(), width);
      // Widths are bounded as .NET bounds them: a data text must not make a huge string each time.
      if (w.empty() || r.ec != std::errc() || r.ptr != w.data() + w.size() || width <= -kMaxFormatWidth ||
          width >= kMaxFormatWidth)
        throw FormatError("Input string was not in a correct format: bad width in {" + std::string(item) + "}");
      item = item.substr(0, comma);
    }
    while (!item.empty() && item.back() == ' ') item.remove_suffix(1);
    // Parsing into an unsigned type refuses a minus sign, so "{-1}" fails as malformed and does
    // not reach the range check.
    size_t index = 0;
    auto r = std::from_chars(item.data(), item.data() + item.size(), index);
    if (item.empty() || r.ec != std::errc() || r.ptr != item.data() + item.size())
      throw FormatError("Input string was not in a correct format: {" + std::string(item) + "}");
    if (index >= args.size())
      throw FormatError(
          "Index (zero based) must be greater than or equal to zero and less than the size of the "
          "argument list: {" +
          std::to_string(index) + "} with " + std::to_string(args.size()) + " arguments");
    // Short pieces (numbers) stay within the string's own storage.
    std::string piece = args[index].ToString(spec);
    const size_t pad = static_cast<size_t>(std::abs(width));
    size_t length = 0;  // characters, not bytes
    // UTF-8 continuation bytes have the form 10xxxxxx and are not counted, so a three-byte Chinese
    // character is one towards the width.
    for (unsigned char b : piece) length += (b & 0xC0) != 0x80;
    if (length < pad) {
      if (width > 0)
        piece.insert(0, pad - length, ' ');
      else
        piece.append(pad - length, ' ');
    }
    // The piece is appended without being scanned again, so braces inside an argument stay
    // literal.
    out += piece;
    i = close + 1;
  }
}

}  // namespace Tessaly
