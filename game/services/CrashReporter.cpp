/*
 * Writes a text report when a fatal signal arrives and hands unseen reports to the next start.
 * Install fills the fixed buffers in g, hooks the signals and taps the log, so KeepLine holds the
 * latest lines in a ring; OnFatalSignal then only reads that state, writes the file and lets the
 * signal end the process. TakeUnannounced works on the files alone and does not need Install.
 */
#include "game/services/CrashReporter.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <ctime>
#include <system_error>

#include "engine/core/Log.h"

namespace CrashReporter {
namespace {

constexpr int kSignals[] = {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS};
constexpr size_t kLineBytes = 240;
constexpr const char* kAnnouncedSuffix = ".announced";

// Everything the handler reads is laid out before a crash, in fixed buffers: a handler may not
// allocate.
struct State {
  bool installed = false;
  char folder[1024] = {};
  char header[512] = {};
  std::array<std::array<char, kLineBytes>, kKeptLogLines> lines{};
  int next = 0;
  int count = 0;
  struct sigaction previous[std::size(kSignals)] = {};
};
State g;
std::array<char, 64 * 1024> g_altStack;

void Copy(char* to, size_t size, std::string_view from) {
  // Text that is too long is cut to leave room for the terminator, so size must be at least 1.
  const size_t n = std::min(size - 1, from.size());
  std::memcpy(to, from.data(), n);
  to[n] = '\0';
}

void Put(int fd, const char* text) {
  if (ssize_t r = write(fd, text, std::strlen(text)); r < 0) return;
}

void PutNumber(int fd, long long v) {
  char buf[24];
  int i = 23;
  buf[i] = '\0';
  const bool negative = v < 0;
  // Negating as unsigned also works for the smallest long long, whose positive value does not fit
  // the signed type.
  unsigned long long u = negative ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
  do {
    buf[--i] = static_cast<char>('0' + u % 10);
    // Stopping at index 1 leaves a place for the minus sign. For -120 the digits go in from the
    // right as 0, 2, 1, then the sign.
    u /= 10;
  } while (u && i > 1);
  if (negative) buf[--i] = '-';
  Put(fd, buf + i);
}

const char* SignalName(int sig) {
  switch (sig) {
    case SIGSEGV: return "SIGSEGV";
    case SIGABRT: return "SIGABRT";
    case SIGFPE: return "SIGFPE";
    case SIGILL: return "SIGILL";
    case SIGBUS: return "SIGBUS";
    default: return "signal";
  }
}

void OnFatalSignal(int sig) {
  // crashes/crash-<unix seconds>-<pid>.txt
  char path[1200];
  std::strcpy(path, g.folder);
  std::strcat(path, "/crash-");
  const size_t base = std::strlen(path);
  char digits[24];
  // Each call overwrites the same digits buffer, so a result must be copied into path before the
  // next call.
  auto number = [&digits](long long v) {
    int i = 23;
    digits[i] = '\0';
    do {
      digits[--i] = static_cast<char>('0' + v % 10);
      v /= 10;
    } while (v && i > 0);
    return digits + i;
  };
  std::strcpy(path + base, number(static_cast<long long>(time(nullptr))));
  std::strcat(path, "-");
  std::strcat(path, number(static_cast<long long>(getpid())));
  std::strcat(path, ".txt");
  const int fd = open(path, O_WRONLY | O_CREAT | O_TRUNC, 0600);
  if (fd >= 0) {
    Put(fd, "signal: ");
    PutNumber(fd, sig);
    Put(fd, " (");
    Put(fd, SignalName(sig));
    Put(fd, ")\n");
    Put(fd, g.header);
    Put(fd, "backtrace:\n");
    void* frames[64];
    const int depth = backtrace(frames, 64);
    backtrace_symbols_fd(frames, depth, fd);
    Put(fd, "last log lines:\n");
    // Until the ring is full the oldest line is in slot 0; after that it is in the slot to be
    // written next. With 4 slots and 6 lines logged, next is 2 and the slots print as 2, 3, 0, 1.
    const int first = g.count < kKeptLogLines ? 0 : g.next;
    for (int i = 0; i < g.count; ++i) {
      Put(fd, g.lines[static_cast<size_t>((first + i) % kKeptLogLines)].data());
      Put(fd, "\n");
    }
    close(fd);
  }
  // The default action then ends the process as the signal would have.
  signal(sig, SIG_DFL);
  // The signal is blocked while its handler runs, so this one stays pending and takes effect on
  // return.
  raise(sig);
}

void KeepLine(engine::LogLevel level, std::string_view message) {
  std::string line = std::string("[") + engine::Log::LevelName(level) + "] ";
  // The level prefix shares the slot, so Copy may cut a long message a little further.
  line.append(message.substr(0, kLineBytes));
  Copy(g.lines[static_cast<size_t>(g.next)].data(), kLineBytes, line);
  g.next = (g.next + 1) % kKeptLogLines;
  g.count = std::min(g.count + 1, kKeptLogLines);
}

}  // namespace

void Install(const std::filesystem::path& dataDir, const std::string& appId, const std::string& version) {
  // Putting the old actions back first keeps g.previous from recording our own handler as the one
  // to restore. If the folder then cannot be made, reporting stays off.
  if (g.installed) Uninstall();
  const std::filesystem::path folder = dataDir / kFolder;
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) {
    engine::Log::Error(folder.string() + ": cannot make the crash report folder: " + ec.message());
    return;
  }
  Copy(g.folder, sizeof g.folder, folder.string());
  Copy(g.header, sizeof g.header, "application: " + appId + "\nversion: " + version + "\n");
  g.next = g.count = 0;
  // Load the unwinder now: its first use allocates, which a handler must not.
  void* warm[1];
  backtrace(warm, 1);

  stack_t alt{};
  alt.ss_sp = g_altStack.data();
  alt.ss_size = g_altStack.size();
  // A stack overflow leaves no room on the normal stack for the handler. The alternate stack
  // belongs to the calling thread only.
  sigaltstack(&alt, nullptr);
  for (size_t i = 0; i < std::size(kSignals); ++i) {
    struct sigaction sa {};
    sa.sa_handler = OnFatalSignal;
    sigemptyset(&sa.sa_mask);
    // SA_RESETHAND restores the default action on entry, so a second signal of the same kind in
    // the handler ends the process instead of looping.
    sa.sa_flags = SA_ONSTACK | SA_RESETHAND;
    sigaction(kSignals[i], &sa, &g.previous[i]);
  }
  engine::Log::SetTap(KeepLine);
  g.installed = true;
}

void Uninstall() {
  if (!g.installed) return;
  for (size_t i = 0; i < std::size(kSignals); ++i) sigaction(kSignals[i], &g.previous[i], nullptr);
  engine::Log::SetTap({});
  g.installed = false;
}

bool Installed() { return g.installed; }

std::vector<std::filesystem::path> TakeUnannounced(const std::filesystem::path& dataDir) {
  std::vector<std::filesystem::path> reports;
  std::error_code ec;
  const std::filesystem::path folder = dataDir / kFolder;
  // A missing folder sets ec and gives an empty range, so a first run returns no reports.
  for (const auto& e : std::filesystem::directory_iterator(folder, ec)) {
    const auto& p = e.path();
    if (!e.is_regular_file(ec) || p.extension() != ".txt") continue;
    // The marker is an empty file beside the report, such as crash-100-7.txt.announced. Its own
    // extension is not .txt, so it is never taken for a report.
    if (std::filesystem::exists(p.string() + kAnnouncedSuffix, ec)) continue;
    reports.push_back(p);
  }
  // Names begin with the time in seconds, so with equally many digits the newest report comes
  // last.
  std::sort(reports.begin(), reports.end());
  for (const auto& p : reports) {
    const int fd = open((p.string() + kAnnouncedSuffix).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (fd >= 0) close(fd);
  }
  return reports;
}

}  // namespace CrashReporter
