/*
 * Turns the argument list into an Options, or into a one-line error about the first argument that
 * does not fit. ParseCommandLine walks the arguments from left to right, and options with a value
 * consume the argument after them. Numbers go through ParseNumber, which accepts nothing but a
 * complete number, and dates through ParseIso8601, which yields Unix seconds. A repeated option
 * overrides the earlier one, except --screenshot, which adds to a list.
 */
#include "app/CommandLine.h"

#include <cctype>
#include <charconv>
#include <ctime>

namespace app {
namespace {

constexpr int kMaxLevel = 9998;  // the level counter's own cap

// The whole text must be the number: "60x" stops early and fails, as do a leading space, a plus
// sign and a value too large for T. A minus sign fails too when T is unsigned.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  if (text.empty()) return false;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

// Reads exactly n digits starting at `at`. It checks the length itself, so callers may ask for
// positions past the end and get false. On failure `out` may hold a partial value.
bool Digits(const std::string& s, size_t at, size_t n, int& out) {
  if (at + n > s.size()) return false;
  out = 0;
  for (size_t i = at; i < at + n; ++i) {
    // The cast matters: isdigit is undefined for a negative char, which bytes above 127 can be.
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
    out = out * 10 + (s[i] - '0');
  }
  return true;
}

}  // namespace

// The time, its seconds and the zone are each optional; missing time fields count as 0 and a
// missing zone as UTC. Anything left over after the parts it knows makes it fail.
std::optional<int64_t> ParseIso8601(const std::string& s) {
  int year, month, day, hour = 0, minute = 0, second = 0;
  if (!Digits(s, 0, 4, year) || s.size() < 10 || s[4] != '-' || !Digits(s, 5, 2, month) || s[7] != '-' ||
      !Digits(s, 8, 2, day))
    return std::nullopt;
  // `at` is the next unread position: 10 after the date, 16 after hours and minutes, 19 after
  // seconds.
  size_t at = 10;
  if (at < s.size() && (s[at] == 'T' || s[at] == ' ')) {
    if (!Digits(s, at + 1, 2, hour) || at + 3 >= s.size() || s[at + 3] != ':' || !Digits(s, at + 4, 2, minute))
      return std::nullopt;
    at += 6;
    if (at < s.size() && s[at] == ':') {
      if (!Digits(s, at + 1, 2, second)) return std::nullopt;
      at += 3;
    }
  }
  int offsetMinutes = 0;
  if (at < s.size()) {
    if (s[at] == 'Z' && at + 1 == s.size()) {
      at += 1;
    } else if ((s[at] == '+' || s[at] == '-') && s.size() == at + 6 && s[at + 3] == ':') {
      int oh, om;
      if (!Digits(s, at + 1, 2, oh) || !Digits(s, at + 4, 2, om)) return std::nullopt;
      // Minutes take the sign of the hours: -05:30 gives -330.
      offsetMinutes = (oh * 60 + om) * (s[at] == '-' ? -1 : 1);
      at = s.size();
    } else {
      return std::nullopt;
    }
  }
  if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60) return std::nullopt;
  std::tm tm{};
  // tm counts years from 1900 and months from 0, so December 2026 is stored as 126 and 11.
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  std::time_t t = timegm(&tm);
  // timegm normalises 31 February into March: reject dates that moved.
  std::tm back{};
  gmtime_r(&t, &back);
  if (back.tm_mday != day || back.tm_mon != month - 1) return std::nullopt;
  // Local time is UTC plus the offset, so the offset is taken off: 10:00:00+02:00 loses 120 * 60 =
  // 7200 seconds and becomes 08:00 UTC.
  return static_cast<int64_t>(t) - offsetMinutes * 60;
}

// On failure the options parsed so far are still in the result, so callers must look at `error`
// first. --help and --version do not end the walk; a bad option after them is still an error.
ParseResult ParseCommandLine(const std::vector<std::string>& args) {
  ParseResult r;
  Options& o = r.options;
  auto fail = [&](std::string message) {
    r.error = std::move(message);
    return r;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Takes the next argument whatever it looks like, so "--input --bot" names a file called
    // --bot. Advancing i keeps the loop from reading the value as an option.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--report") {
      o.report = true;
    } else if (a == "--bot") {
      o.bot = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--frames") {
      int n;
      if (!value(v)) return fail("--frames needs a number of frames");
      if (!ParseNumber(v, n) || n < 0) return fail("--frames: expected a whole number of frames >= 0, got '" + v + "'");
      o.frames = n;
    } else if (a == "--seed") {
      uint32_t s;
      if (!value(v)) return fail("--seed needs a number");
      if (!ParseNumber(v, s)) return fail("--seed: expected a whole number from 0 to 4294967295, got '" + v + "'");
      o.seed = s;
      // Tells an explicit --seed 0 from the default, which is also 0.
      o.seedGiven = true;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir) || o.dataDir.empty()) return fail("--data-dir needs a folder");
    } else if (a == "--assets") {
      if (!value(o.assetsDir) || o.assetsDir.empty()) return fail("--assets needs a folder");
    } else if (a == "--clock") {
      if (!value(v)) return fail("--clock needs a date and time (ISO 8601)");
      auto t = ParseIso8601(v);
      if (!t) return fail("--clock: expected an ISO 8601 date and time such as 2026-12-22T10:00:00Z, got '" + v + "'");
      o.clock = *t;
    } else if (a == "--input") {
      if (!value(o.inputFile) || o.inputFile.empty()) return fail("--input needs a file");
    } else if (a == "--record") {
      if (!value(o.recordFile) || o.recordFile.empty()) return fail("--record needs a file");
    } else if (a == "--screenshot") {
      if (!value(v) || v.empty()) return fail("--screenshot needs a file (FILE or FILE@FRAME)");
      ScreenshotRequest shot{v, -1};
      if (auto at = v.rfind('@'); at != std::string::npos) {
        int frame;
        if (!ParseNumber(v.substr(at + 1), frame) || frame < 0)
          return fail("--screenshot: expected FILE@FRAME with a frame number >= 0, got '" + v + "'");
        shot = {v.substr(0, at), frame};
        if (shot.file.empty()) return fail("--screenshot: the file name is empty in '" + v + "'");
      }
      o.screenshots.push_back(shot);
    } else if (a == "--size") {
      if (!value(v)) return fail("--size needs WIDTHxHEIGHT");
      auto x = v.find('x');
      int w, h;
      // Splits at the first lowercase x, so "1280x720" gives 1280 and 720, while "1x2x3" fails
      // because "2x3" is not a number.
      if (x == std::string::npos || !ParseNumber(v.substr(0, x), w) || !ParseNumber(v.substr(x + 1), h) || w < 16 ||
          h < 16 || w > 8192 || h > 8192)
        return fail("--size: expected WIDTHxHEIGHT between 16 and 8192, got '" + v + "'");
      o.width = w;
      o.height = h;
      o.sizeGiven = true;
    } else if (a == "--stage") {
      if (!value(o.stage) || o.stage.empty()) return fail("--stage needs a level table path");
    } else if (a == "--level") {
      int n;
      if (!value(v)) return fail("--level needs a level number");
      if (!ParseNumber(v, n) || n < 0 || n > kMaxLevel)
        return fail("--level: expected a zero-based level from 0 to " + std::to_string(kMaxLevel) + ", got '" + v + "'");
      o.level = n;
    } else if (a == "--list") {
      if (!value(v)) return fail("--list needs A or B");
      if (v != "A" && v != "B" && v != "a" && v != "b") return fail("--list: expected A or B, got '" + v + "'");
      // Stored in upper case, so readers of the option need to handle just 'A' and 'B'.
      o.list = static_cast<char>(std::toupper(static_cast<unsigned char>(v[0])));
    } else {
      return fail("unknown option '" + a + "' (see --help)");
    }
  }
  return r;
}

// The defaults quoted here are plain text. The headless 600 frames are set in RunHeadless and
// 1080x1920 in Options, so a change there has to be repeated here.
const char* UsageText() {
  return "usage: crossway [options]\n"
         "  (no options)           play in a window\n"
         "  --headless             no window and no sound device; reproducible to the byte\n"
         "  --frames N             stop after N frames (default: headless 600, windowed until closed)\n"
         "  --seed S               seed of the random generator (default 0)\n"
         "  --data-dir DIR         where saves and settings live\n"
         "                         (default $XDG_DATA_HOME/crossway, else ~/.local/share/crossway)\n"
         "  --assets DIR           the assets folder (default $CROSSWAY_ASSETS, else share/crossway\n"
         "                         beside the binary's folder, else the one it was built with)\n"
         "  --clock ISO8601        the wall clock at start (default now; headless: then advances\n"
         "                         with game time)\n"
         "  --report               print a JSON report of the run at exit\n"
         "  --input FILE           a scripted finger (JSON list of {frame, touch, x, y})\n"
         "  --record FILE          write this run's input for --input\n"
         "  --bot                  the autopilot drives\n"
         "  --screenshot FILE[@N]  write a PNG at frame N or at the end (repeatable)\n"
         "  --size WxH             window size (default 540x960, or where the window was last,\n"
         "                         shrunk to fit the desktop); headless render size (default 1080x1920)\n"
         "  --stage PATH           view one level table from above\n"
         "  --level N              start at level N (zero-based) of the list in use\n"
         "  --list A|B             play level list A or B (default: as the game chooses)\n"
         "  --version              print the version and exit\n"
         "  --help                 print this and exit\n"
         "keys (windowed): Space or the left mouse button drives; Esc closes a window, pauses,\n"
         "  or quits from the title; P pauses; M sound on/off; F11 or Alt+Enter full screen\n"
         "environment: CROSSWAY_ASSETS (the assets folder), XDG_DATA_HOME (the data folder's parent),\n"
         "  CROSSWAY_<SETTING> (any setting of settings.json, e.g. CROSSWAY_DISPLAY_BATTERY_SAVER=true)\n";
}

const char* VersionText() {
#ifdef CROSSWAY_VERSION
  // Adjacent literals are joined, so CROSSWAY_VERSION must be defined as a quoted string.
  return "crossway " CROSSWAY_VERSION;
#else
  return "crossway";
#endif
}

}  // namespace app
