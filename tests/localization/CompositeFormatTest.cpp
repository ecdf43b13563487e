/*
 * Checks Format against two tables: placeholders that must expand to an exact string, and broken
 * formats or missing arguments that must throw FormatError. Both tables use the same row type, and
 * the rejecting test does not read the expected field.
 */
#include <gtest/gtest.h>

#include "game/localization/CompositeFormat.h"

using Tessaly::Format;
using Tessaly::FormatArg;
using Tessaly::FormatError;

namespace {

struct FormatCase {
  const char* format;
  std::vector<FormatArg> args;
  const char* expected;
};

TEST(CompositeFormat, FillsPlaceholders) {
  // A positive width pads on the left and a negative one on the right, counted in characters
  // rather than bytes: two Chinese characters at width 3 get one space. D3 counts digits without
  // the sign, so -7 becomes "-007", and -0.2 rounded to no decimals loses its sign.
  const FormatCase cases[] = {
      {"Level {0}", {7}, "Level 7"},
      {"{1} before {0}", {"a", "b"}, "b before a"},
      {"{0}{0}", {3}, "33"},
      {"no placeholders", {1, 2}, "no placeholders"},
      {"{{0}} is {0}", {5}, "{0} is 5"},
      {"{0:D2}:{1:D2}", {0, 59}, "00:59"},
      {"{0:D3}", {-7}, "-007"},
      {"{0:N0}", {1234567}, "1,234,567"},
      {"{0:N0}", {-1000}, "-1,000"},
      {"{0:N0}", {999}, "999"},
      {"{0:N}", {1234}, "1,234.00"},
      {"{0:N1}", {1234.56}, "1,234.6"},
      {"{0:F2}", {2.5f}, "2.50"},
      {"{0:F0}", {-0.2}, "0"},
      {"{0}", {0.1}, "0.1"},
      {"{0}", {2.0}, "2"},
      {"{0:X}", {255}, "FF"},
      {"{0:x4}", {255}, "00ff"},
      {"[{0,5}]", {42}, "[   42]"},
      {"[{0,-4}]", {"ab"}, "[ab  ]"},
      {"[{0,3}]", {"金币"}, "[ 金币]"},
      {"[{0,-2}]", {-7}, "[-7]"},
      {"{0} {1}", {true, 'x'}, "True x"},
      {"{0}", {std::string("text")}, "text"},
  };
  for (const auto& c : cases) EXPECT_EQ(Format(c.format, c.args), c.expected) << c.format;
}

TEST(CompositeFormat, RejectsBrokenFormatsAndMissingArguments) {
  // A known specifier can still fail on its argument: D refuses 1.5 because it needs an integer.
  const FormatCase cases[] = {
      {"{1}", {1}, ""}, {"{0}", {}, ""},    {"open {0", {1}, ""}, {"close }", {1}, ""}, {"{x}", {1}, ""},
      {"{}", {1}, ""},  {"{0:Q}", {1}, ""}, {"{0:D}", {1.5}, ""}, {"{0,x}", {1}, ""},
      // Widths a data text could use to build huge strings, or to break the sign.
      {"{0,2147483647}", {1}, ""}, {"{0,-2147483648}", {1}, ""}, {"{0,1000000}", {1}, ""},
      {"{0,99999999999}", {1}, ""},
  };
  for (const auto& c : cases) EXPECT_THROW(Format(c.format, c.args), FormatError) << c.format;
}

}  // namespace
