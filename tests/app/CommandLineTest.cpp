/*
 * Checks the command-line parser, the date reader and the help and version texts. Good input is
 * judged by an empty error and the parsed options, bad input by what its error message mentions,
 * with one parameterised test running over a table of cases. The help test closes the circle by
 * feeding the options it finds in the help text back to the parser.
 */
#include <gtest/gtest.h>

#include "app/CommandLine.h"

using app::ParseCommandLine;

namespace {

TEST(CommandLineTest, GoodOptions) {
  auto r = ParseCommandLine({"--headless", "--frames", "600", "--seed", "1", "--report", "--size", "540x960",
                             "--screenshot", "a.png", "--screenshot", "b.png@30", "--clock", "2026-12-22T10:00:00Z",
                             "--data-dir", "/tmp/d", "--assets", "/tmp/a"});
  ASSERT_EQ(r.error, "");
  const auto& o = r.options;
  EXPECT_TRUE(o.headless);
  EXPECT_TRUE(o.report);
  EXPECT_EQ(*o.frames, 600);
  EXPECT_EQ(o.seed, 1u);
  EXPECT_EQ(o.width, 540);
  EXPECT_EQ(o.height, 960);
  ASSERT_EQ(o.screenshots.size(), 2u);
  // Without an "@" suffix the frame stays at -1, which tells it apart from a requested frame
  // number.
  EXPECT_EQ(o.screenshots[0].frame, -1);
  EXPECT_EQ(o.screenshots[1].file, "b.png");
  EXPECT_EQ(o.screenshots[1].frame, 30);
  // 20809 days of 86400 seconds, plus 36000 for ten o'clock UTC.
  EXPECT_EQ(*o.clock, 1797933600);
  EXPECT_EQ(o.dataDir, "/tmp/d");
  EXPECT_FALSE(o.level.has_value());
  EXPECT_FALSE(o.list.has_value());
}

TEST(CommandLineTest, LevelAndList) {
  auto r = ParseCommandLine({"--level", "0", "--list", "b"});
  ASSERT_EQ(r.error, "");
  // Level 0 is a real choice, so it must differ from an option not given, which stays empty.
  EXPECT_EQ(*r.options.level, 0);
  // A lower-case list letter is stored as a capital.
  EXPECT_EQ(*r.options.list, 'B');
  r = ParseCommandLine({"--level", "9998", "--list", "A"});
  ASSERT_EQ(r.error, "");
  EXPECT_EQ(*r.options.level, 9998);
  EXPECT_EQ(*r.options.list, 'A');
}

// The message only has to contain this text, so its other wording is free to change.
struct BadCase {
  std::vector<std::string> args;
  const char* mentions;
};

class BadCommandLineTest : public testing::TestWithParam<BadCase> {};

TEST_P(BadCommandLineTest, OneLineNamingTheOption) {
  auto r = ParseCommandLine(GetParam().args);
  EXPECT_NE(r.error.find(GetParam().mentions), std::string::npos) << r.error;
  EXPECT_EQ(r.error.find('\n'), std::string::npos);
}

// Among the cases are values missing at the end of the line, a number with trailing letters, a
// seed above the 32-bit limit of 4294967295, a well-formed date that no calendar has, and 9999,
// one past the highest level accepted above.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadCommandLineTest,
    testing::Values(BadCase{{"--fly"}, "unknown option '--fly'"}, BadCase{{"--frames"}, "--frames"},
                    BadCase{{"--frames", "-3"}, "--frames"}, BadCase{{"--frames", "12x"}, "'12x'"},
                    BadCase{{"--seed", "banana"}, "--seed"}, BadCase{{"--seed", "99999999999"}, "--seed"},
                    BadCase{{"--size", "100"}, "--size"}, BadCase{{"--size", "0x0"}, "--size"},
                    BadCase{{"--screenshot", "a.png@x"}, "--screenshot"}, BadCase{{"--screenshot", "@5"}, "empty"},
                    BadCase{{"--clock", "yesterday"}, "--clock"}, BadCase{{"--clock", "2026-02-30"}, "--clock"},
                    BadCase{{"--data-dir"}, "--data-dir"}, BadCase{{"--level"}, "--level"},
                    BadCase{{"--level", "-1"}, "--level"}, BadCase{{"--level", "9999"}, "'9999'"},
                    BadCase{{"--list", "C"}, "--list"}, BadCase{{"--list", "AB"}, "'AB'"}));

TEST(Iso8601Test, FormsAndOffsets) {
  EXPECT_EQ(*app::ParseIso8601("1970-01-01T00:00:00Z"), 0);
  EXPECT_EQ(*app::ParseIso8601("1970-01-02"), 86400);
  // Two o'clock at two hours ahead of UTC is midnight UTC, so the offset is subtracted.
  EXPECT_EQ(*app::ParseIso8601("1970-01-01T02:00:00+02:00"), 0);
  // Seconds may be left out, a space may replace the T, and a time without a zone counts as UTC.
  EXPECT_EQ(*app::ParseIso8601("1970-01-01 00:01"), 60);
  EXPECT_FALSE(app::ParseIso8601("1970-13-01").has_value());
  EXPECT_FALSE(app::ParseIso8601("1970-01-01T00:00:00Q").has_value());
}

}  // namespace

// Every option the help names is one the parser takes, and the help gives the defaults a player
// actually meets (the window opens at 540x960; 1080x1920 is the headless render size).
TEST(CommandLineTest, TheHelpNamesOnlyRealOptionsWithTheirTrueDefaults) {
  const std::string help = app::UsageText();
  size_t named = 0;
  // After the first match only options that begin a line count, which passes over those mentioned
  // inside a description.
  for (size_t at = help.find("  --"); at != std::string::npos; at = help.find("\n  --", at + 1)) {
    const size_t start = help.find("--", at);
    const std::string option = help.substr(start, help.find_first_of(" \n", start) - start);
    // The "1" serves options that need a value. Other errors are accepted, since it may not suit
    // the option; only an unknown name fails.
    auto r = ParseCommandLine({option, "1"});
    EXPECT_EQ(r.error.find("unknown option '" + option + "'"), std::string::npos) << option;
    ++named;
  }
  // Guards the loop itself: if the help's layout changed and nothing matched, it would otherwise
  // pass without checking an option.
  EXPECT_GE(named, 17u);
  EXPECT_NE(help.find("default 540x960"), std::string::npos);
  EXPECT_NE(help.find("CROSSWAY_ASSETS"), std::string::npos);
  auto v = ParseCommandLine({"--version"});
  EXPECT_EQ(v.error, "");
  EXPECT_TRUE(v.options.version);
  // Searching backwards from position 0 can match only there, so this tests the prefix.
  EXPECT_EQ(std::string(app::VersionText()).rfind("crossway ", 0), 0u);
}
