/*
 * Routes each log line through a few shared globals. Write shows the line to the tap first, then
 * gives it to exactly one destination: the active capture, else the installed sink, else standard
 * error. The minimum level applies only to that last route. Captures nest by remembering the one
 * they replaced, so they must be destroyed in reverse order of creation.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {
namespace {
Log::Sink g_sink;
Log::Sink g_tap;
LogLevel g_minimum = LogLevel::Info;
LogCapture* g_capture = nullptr;
}  // namespace

const char* Log::LevelName(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

void Log::Write(LogLevel level, std::string_view message) {
  if (g_tap) g_tap(level, message);
  if (g_capture) {
    // The text is copied because the view's storage may end with the call, while the capture keeps
    // its lines.
    g_capture->lines_.push_back({level, std::string(message)});
    return;
  }
  if (g_sink) {
    g_sink(level, message);
    return;
  }
  if (level < g_minimum) return;
  // A string_view need not end in a null character, so the length is passed explicitly.
  std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(message.size()), message.data());
}

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }
void Log::SetMinimumLevel(LogLevel level) { g_minimum = level; }
void Log::SetSink(Sink sink) { g_sink = std::move(sink); }
void Log::SetTap(Sink tap) { g_tap = std::move(tap); }

LogCapture::LogCapture() : previous_(g_capture) { g_capture = this; }
LogCapture::~LogCapture() { g_capture = previous_; }

bool LogCapture::Contains(LogLevel level, std::string_view text) const {
  for (const auto& l : lines_)
    if (l.level == level && l.text == text) return true;
  return false;
}

bool LogCapture::ContainsSubstring(LogLevel level, std::string_view text) const {
  for (const auto& l : lines_)
    if (l.level == level && l.text.find(text) != std::string::npos) return true;
  return false;
}

int LogCapture::Count(LogLevel level) const {
  int n = 0;
  for (const auto& l : lines_) n += l.level == level ? 1 : 0;
  return n;
}

}  // namespace engine
