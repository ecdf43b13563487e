#pragma once
// Our own crash reporting: a fatal signal writes a report (the signal, a backtrace, the version
// and the last log lines) into "crashes/" of the data folder, and the next start says once that
// one was written. Reports stay on this machine.

#include <filesystem>
#include <string>
#include <vector>

namespace CrashReporter {

inline constexpr const char* kFolder = "crashes";
inline constexpr int kKeptLogLines = 40;

/// Installs the handlers for SIGSEGV, SIGABRT, SIGFPE, SIGILL and SIGBUS and starts keeping the
/// last log lines. `appId` and `version` are written into every report.
void Install(const std::filesystem::path& dataDir, const std::string& appId, const std::string& version);
/// Removes the handlers and the log tap (tests).
void Uninstall();
bool Installed();

/// Reports written since the last call that have not been announced, oldest first; each is
/// marked announced, so a report is announced once.
std::vector<std::filesystem::path> TakeUnannounced(const std::filesystem::path& dataDir);

}  // namespace CrashReporter
