#pragma once
// The log: three levels, one line per message. Tests install a capture to assert log lines.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

class Log {
 public:
  using Sink = std::function<void(LogLevel, std::string_view)>;

  static void Info(std::string_view message);
  static void Warning(std::string_view message);
  static void Error(std::string_view message);
  static void Write(LogLevel level, std::string_view message);

  /// Lines below this level are dropped by the default sink (not by captures).
  static void SetMinimumLevel(LogLevel level);
  /// Replaces the output; an empty sink restores standard error.
  static void SetSink(Sink sink);
  /// Also sees every line, captured or not, before it goes out (the crash reporter keeps the
  /// last lines); an empty tap removes it.
  static void SetTap(Sink tap);
  static const char* LevelName(LogLevel level);
};

/// Collects every line written while it lives (and still forwards nothing to stderr).
class LogCapture {
 public:
  struct Line {
    LogLevel level;
    std::string text;
  };
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<Line>& lines() const { return lines_; }
  bool Contains(LogLevel level, std::string_view text) const;
  bool ContainsSubstring(LogLevel level, std::string_view text) const;
  int Count(LogLevel level) const;
  void Clear() { lines_.clear(); }

 private:
  friend class Log;
  std::vector<Line> lines_;
  LogCapture* previous_;
};

}  // namespace engine
