#pragma once
// The command line of build/crossway. A bad option or value is reported in one line and the
// program exits with status 2.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct ScreenshotRequest {
  std::string file;
  int frame = -1;  // -1: at the end of the run
};

struct Options {
  bool headless = false;
  std::optional<int> frames;
  uint32_t seed = 0;
  bool seedGiven = false;
  std::string dataDir;
  std::string assetsDir;
  std::optional<int64_t> clock;  // Unix seconds
  bool report = false;
  std::string inputFile;
  std::string recordFile;
  bool bot = false;
  std::vector<ScreenshotRequest> screenshots;
  int width = 1080, height = 1920;
  bool sizeGiven = false;
  std::string stage;
  std::optional<int> level;  // zero-based level to start at
  std::optional<char> list;  // 'A' or 'B'
  bool help = false;
  bool version = false;
};

struct ParseResult {
  Options options;
  std::string error;  // empty when the command line is good
};

ParseResult ParseCommandLine(const std::vector<std::string>& args);

/// "2026-12-22T10:00:00Z", "2026-12-22T10:00:00+02:00", "2026-12-22 10:00" or "2026-12-22".
std::optional<int64_t> ParseIso8601(const std::string& text);

const char* UsageText();
/// "crossway 0.1.0".
const char* VersionText();

}  // namespace app
